// Expected values are worked out by hand from the cubic Hermite basis on s = (t - t0) / dt:
//   h00 = 2s³ - 3s² + 1, h10 = s³ - 2s² + s, h01 = -2s³ + 3s², h11 = s³ - s²,
//   value = h00·v0 + h10·dt·m0 + h01·v1 + h11·dt·m1,
// and, for weighted keys, from the Bezier through (0, v0), (w0, v0 + w0·dt·m0),
// (1 - w1, v1 - w1·dt·m1), (1, v1) evaluated at a chosen parameter u.
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/json_utility.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WeightedMode;
using engine::WrapMode;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The derivation is printed when a check fails, so the message shows how the expected number came
// about.
struct Sample {
  float time;
  float expected;
  const char* derivation;
};

// The tolerance of 1e-5 is absolute, which suits the small values used here. NaN has its own check
// so that a failure names it plainly.
void ExpectSamples(const AnimationCurve& curve, const std::vector<Sample>& samples) {
  for (const Sample& s : samples) {
    const float value = curve.Evaluate(s.time);
    EXPECT_FALSE(std::isnan(value)) << "t = " << s.time << ": " << s.derivation;
    EXPECT_NEAR(value, s.expected, 1e-5f) << "t = " << s.time << ": " << s.derivation;
  }
}

TEST(AnimationCurve, HermiteBetweenFlatKeys) {
  // Flat slopes leave only h01·v1 with v0 = 0, v1 = 4, dt = 2.
  const AnimationCurve curve{Keyframe(0, 0), Keyframe(2, 4)};
  // Keys given just a time and a value have flat slopes. The curve is symmetric about its middle,
  // so the samples at 0.5 and 1.5 add up to the end value: 0.625 + 3.375 = 4.
  ExpectSamples(curve, {
                           {0.0f, 0.0f, "s = 0: v0"},
                           {0.5f, 0.625f, "s = 1/4: h01 = -2/64 + 3/16 = 0.15625, x4"},
                           {1.0f, 2.0f, "s = 1/2: h01 = 1/2, x4"},
                           {1.5f, 3.375f, "s = 3/4: h01 = -54/64 + 27/16 = 0.84375, x4"},
                           {2.0f, 4.0f, "the last key"},
                       });
}

TEST(AnimationCurve, SlopesScaleWithTheSegmentLength) {
  // v0 = v1 = 0 and m0 = m1 = 1, so value = dt·(h10 + h11) = dt·(2s³ - 3s² + s).
  const AnimationCurve unit{Keyframe(0, 0, 0, 1), Keyframe(1, 0, 1, 0)};
  // Four arguments are time, value, in slope and out slope. The segment uses the first key's out
  // slope and the second key's in slope; the two zeros face outward and have no effect.
  ExpectSamples(unit, {
                          {0.25f, 0.09375f, "2/64 - 3/16 + 1/4"},
                          {0.5f, 0.0f, "2/8 - 3/4 + 1/2"},
                          {0.75f, -0.09375f, "54/64 - 27/16 + 3/4"},
                      });
  const AnimationCurve twice{Keyframe(0, 0, 0, 1), Keyframe(2, 0, 1, 0)};
  // Slopes are per unit of time, so they must be multiplied by dt. Leaving that out would give
  // 0.09375 here, the result of the unit curve.
  ExpectSamples(twice, {{0.5f, 0.1875f, "s = 1/4, dt = 2: 2 x 0.09375"}});
}

TEST(AnimationCurve, SegmentsAreFoundAmongSeveralKeys) {
  const AnimationCurve curve{Keyframe(0, 0), Keyframe(1, 1), Keyframe(3, -1)};
  // The second segment has its own start and length: t = 2.5 gives s = (2.5 - 1) / 2 = 3/4. Using
  // the first segment's dt of 1 would put s at 1.5, outside the segment.
  ExpectSamples(curve, {
                           {0.5f, 0.5f, "[0, 1], s = 1/2: h01 = 1/2"},
                           {1.0f, 1.0f, "a key's own value"},
                           {2.0f, 0.0f, "[1, 3], s = 1/2: (1 + -1) / 2"},
                           {2.5f, -0.6875f, "s = 3/4: 1·0.15625 + -1·0.84375"},
                       });
}

TEST(AnimationCurve, ConstructorsLinearConstantEaseInOut) {
  // A line's slopes make the Hermite exact: value = 1 + 2t.
  ExpectSamples(AnimationCurve::Linear(0, 1, 4, 9),
                {{1.0f, 3.0f, "1 + 2"}, {3.0f, 7.0f, "1 + 6"}, {4.0f, 9.0f, "end"}});
  // The arguments are start time, end time and value; 9 lies past the end.
  ExpectSamples(AnimationCurve::Constant(0, 2, 5), {{1.0f, 5.0f, "flat"}, {9.0f, 5.0f, "clamped"}});
  ExpectSamples(AnimationCurve::EaseInOut(0, 0, 1, 10),
                {{0.25f, 1.5625f, "h01(1/4) = 0.15625, x10"}, {0.5f, 5.0f, "half"}});
  // Equal times: one key.
  const AnimationCurve point = AnimationCurve::Linear(2, 3, 2, 8);
  // The slope would be (8 - 3) / (2 - 2), a division by zero, so a single key with the first value
  // remains.
  ASSERT_EQ(point.length(), 1);
  EXPECT_EQ(point.Evaluate(0), 3.0f);
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
  // value = t - 1 on [1, 3]; span 2. Loop: 1 + Repeat(t - 1, 2). PingPong: 1 + PingPong(t - 1, 2)
  // where PingPong(x, 2) = 2 - |Repeat(x, 4) - 2|.
  struct Case {
    WrapMode pre;
    WrapMode post;
    float time;
    float expected;
    const char* derivation;
  };
  // Repeat rounds down, so negative offsets also land inside the span: Repeat(-0.5, 2) = -0.5 + 2
  // = 1.5, where a plain fmod would leave -0.5. A loop reaching the end exactly starts again, so t
  // = 5 gives 0 and not 2. The last four rows give the two sides different modes, to show that a
  // time before the first key follows pre and one after the last key follows post.
  const std::vector<Case> cases = {
      {WrapMode::Clamp, WrapMode::Clamp, -5.0f, 0.0f, "first value"},
      {WrapMode::Clamp, WrapMode::Clamp, 7.0f, 2.0f, "last value"},
      {WrapMode::ClampForever, WrapMode::Once, 7.0f, 2.0f, "both hold the end"},
      {WrapMode::Default, WrapMode::Default, -1.0f, 0.0f, "default holds"},
      {WrapMode::Loop, WrapMode::Loop, 4.0f, 1.0f, "1 + Repeat(3, 2) = 2"},
      {WrapMode::Loop, WrapMode::Loop, 5.0f, 0.0f, "1 + Repeat(4, 2) = 1: the start again"},
      {WrapMode::Loop, WrapMode::Loop, 6.5f, 1.5f, "1 + Repeat(5.5, 2) = 2.5"},
      {WrapMode::Loop, WrapMode::Loop, 0.5f, 1.5f, "1 + Repeat(-0.5, 2) = 2.5"},
      {WrapMode::PingPong, WrapMode::PingPong, 4.0f, 1.0f, "Repeat(3, 4) = 3: 2 - 1 = 1"},
      {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 1.5f, "Repeat(2.5, 4): 2 - 0.5"},
      {WrapMode::PingPong, WrapMode::PingPong, 6.0f, 1.0f, "Repeat(5, 4) = 1: 2 - 1"},
      {WrapMode::PingPong, WrapMode::PingPong, 0.0f, 1.0f, "Repeat(-1, 4) = 3: 2 - 1"},
      {WrapMode::PingPong, WrapMode::PingPong, 0.5f, 0.5f, "Repeat(-0.5, 4) = 3.5: 2 - 1.5"},
      {WrapMode::Loop, WrapMode::Clamp, 0.5f, 1.5f, "pre loops"},
      {WrapMode::Loop, WrapMode::Clamp, 4.0f, 2.0f, "post holds"},
      {WrapMode::Clamp, WrapMode::PingPong, 0.5f, 0.0f, "pre holds"},
      {WrapMode::Clamp, WrapMode::PingPong, 4.0f, 1.0f, "post runs back"},
  };
  for (const Case& c : cases) {
    // Rises from 0 at t = 1 to 2 at t = 3, so a wrapped time reads directly as a value after
    // subtracting 1.
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
    curve.preWrapMode = c.pre;
    curve.postWrapMode = c.post;
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f)
        << "t = " << c.time << ": " << c.derivation;
  }
}

TEST(AnimationCurve, DegenerateCurvesHaveDefinedValues) {
  struct Case {
    std::vector<Keyframe> keys;
    WrapMode wrap;
    float time;
    float expected;
    const char* why;
  };
  // Keys sharing a time form a step: before it the earlier key counts, at it and after it the
  // later one. A NaN time gives the first key, and infinite times give the end on their side even
  // when looping, since wrapping infinity would produce NaN. Key values that are NaN or infinite
  // count as 0. A NaN slope counts as flat, but an infinite slope on either end of a segment holds
  // the left value until the next key's time.
  const std::vector<Case> cases = {
      {{}, WrapMode::Clamp, 0.0f, 0.0f, "no keys"},
      {{}, WrapMode::Loop, kNaN, 0.0f, "no keys, NaN time"},
      {{Keyframe(2, 7)}, WrapMode::Clamp, -10.0f, 7.0f, "one key, before"},
      {{Keyframe(2, 7)}, WrapMode::Loop, 10.0f, 7.0f, "one key, looping"},
      {{Keyframe(2, 7)}, WrapMode::PingPong, kNaN, 7.0f, "one key, NaN time"},
      {{Keyframe(2, kNaN)}, WrapMode::Clamp, 2.0f, 0.0f, "one key of NaN value"},
      {{Keyframe(2, kInf)}, WrapMode::Clamp, 2.0f, 0.0f, "one key of infinite value"},
      {{Keyframe(1, 3), Keyframe(1, 4)}, WrapMode::Loop, 0.0f, 3.0f, "all at one time, before"},
      {{Keyframe(1, 3), Keyframe(1, 4)}, WrapMode::Loop, 1.0f, 4.0f, "all at one time, at it"},
      {{Keyframe(1, 3), Keyframe(1, 4)}, WrapMode::PingPong, 5.0f, 4.0f, "all at one time, after"},
      {{Keyframe(0, 0), Keyframe(1, 0), Keyframe(1, 5), Keyframe(2, 5)},
       WrapMode::Clamp,
       1.0f,
       5.0f,
       "a step: the later key holds at its time"},
      {{Keyframe(0, 0), Keyframe(1, 0), Keyframe(1, 5), Keyframe(2, 5)},
       WrapMode::Clamp,
       0.5f,
       0.0f,
       "before the step: flat 0"},
      {{Keyframe(0, 0), Keyframe(1, 0), Keyframe(1, 5), Keyframe(2, 5)},
       WrapMode::Clamp,
       1.5f,
       5.0f,
       "after the step: flat 5"},
      {{Keyframe(0, 1), Keyframe(2, 3, 1, 1)}, WrapMode::Loop, kNaN, 1.0f, "NaN time: first key"},
      {{Keyframe(0, 1), Keyframe(2, 3)}, WrapMode::Loop, kInf, 3.0f, "+inf: the last key"},
      {{Keyframe(0, 1), Keyframe(2, 3)}, WrapMode::PingPong, -kInf, 1.0f, "-inf: the first key"},
      {{Keyframe(0, 0, 0, kNaN), Keyframe(1, 1)},
       WrapMode::Clamp,
       0.5f,
       0.5f,
       "NaN slope counts as flat: h01(1/2)"},
      {{Keyframe(0, 2, 0, kInf), Keyframe(1, 6)},
       WrapMode::Clamp,
       0.5f,
       2.0f,
       "infinite slope: held"},
      {{Keyframe(0, 2, 0, kInf), Keyframe(1, 6)},
       WrapMode::Clamp,
       1.0f,
       6.0f,
       "infinite slope: the next key at its time"},
      {{Keyframe(0, 2), Keyframe(1, 6, -kInf, 0)},
       WrapMode::Clamp,
       0.999f,
       2.0f,
       "infinite in-slope: held"},
      {{Keyframe(0, kNaN), Keyframe(1, 1)}, WrapMode::Clamp, 0.5f, 0.5f, "NaN value counts as 0"},
  };
  for (const Case& c : cases) {
    AnimationCurve curve(c.keys);
    // Both sides get the same mode, so a row's result does not depend on which side its time
    // falls.
    curve.preWrapMode = c.wrap;
    curve.postWrapMode = c.wrap;
    const float value = curve.Evaluate(c.time);
    EXPECT_FALSE(std::isnan(value)) << c.why;
    EXPECT_NEAR(value, c.expected, 1e-5f) << c.why;
  }
}

TEST(AnimationCurve, WeightedKeys) {
  // Weights of 1/3 make the Bezier handles those of the Hermite: the same values.
  const AnimationCurve weighted{Keyframe(0, 0, 0, 1, 1.0f / 3, 1.0f / 3),
                                Keyframe(1, 0, 1, 0, 1.0f / 3, 1.0f / 3)};
  // With both weights at 1/3 the control points in x are 0, 1/3, 2/3 and 1, which makes x equal to
  // u. The Bezier parameter is then the Hermite s, and the two forms agree.
  ExpectSamples(weighted, {{0.25f, 0.09375f, "as the unweighted slopes test"},
                           {0.75f, -0.09375f, "as the unweighted slopes test"}});

  // Full weights with flat slopes: x = (0, 1, 0, 1), y = (0, 0, 1, 1). At u = 1/4:
  // x = 3·(9/16)·(1/4) + 1/64 = 0.4375, y = 3·(3/4)·(1/16) + 1/64 = 0.15625.
  Keyframe a(0, 0);
  // The weight counts together with the mode set on the next line; the last case in this test
  // shows a weight that its mode leaves unused.
  a.outWeight = 1;
  a.weightedMode = WeightedMode::Out;
  Keyframe b(1, 1);
  b.inWeight = 1;
  b.weightedMode = WeightedMode::In;
  // The curve must first find u for the given time, then take y there. Here x(u) = 3u - 6u² + 4u³,
  // whose derivative 3(1 - 2u)² is zero at u = 1/2. The sample at 0.5 therefore falls where a
  // Newton step would divide by zero.
  ExpectSamples(AnimationCurve{a, b}, {{0.4375f, 0.15625f, "u = 1/4"}, {0.5f, 0.5f, "symmetric"}});

  // One weighted side: out slope 2, weight 1/2; in side flat and unweighted (1/3).
  // x = (0, 1/2, 2/3, 1), y = (0, 1, 1, 1). At u = 1/2: x = 3/8·1/2 + 3/8·2/3 + 1/8 = 0.5625,
  // y = 3/8 + 3/8 + 1/8 = 0.875.
  Keyframe c(0, 0, 0, 2);
  // The out handle sits at x = 1/2 and y = 0 + 1/2·1·2 = 1, level with the end value.
  c.outWeight = 0.5f;
  c.weightedMode = WeightedMode::Out;
  ExpectSamples(AnimationCurve{c, Keyframe(1, 1)}, {{0.5625f, 0.875f, "u = 1/2"}});

  // A key weighted only on its in side does not weight its out side.
  Keyframe d(0, 0, 0, 1);
  // If this weight were used, the handle would move from x = 1/3 to x = 1 and the sample would no
  // longer match the unweighted 0.09375.
  d.outWeight = 1;
  d.weightedMode = WeightedMode::In;
  ExpectSamples(AnimationCurve{d, Keyframe(1, 0, 1, 0)}, {{0.25f, 0.09375f, "plain Hermite"}});
}

TEST(AnimationCurve, KeysStayInTimeOrder) {
  AnimationCurve curve({Keyframe(2, 20), Keyframe(kNaN, 5), Keyframe(0, 0), Keyframe(1, 10)});
  // Four keys go in; the one with a NaN time is dropped, since it has no place in the order, and
  // the others are sorted.
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve[0].time, 0);
  EXPECT_EQ(curve[2].time, 2);

  // AddKey returns the new key's index: the times are now 0, 1, 1.5 and 2. A refused key gives -1
  // and leaves the curve as it was, so the value at 1.5 is still 15 at the end.
  EXPECT_EQ(curve.AddKey(1.5f, 15), 2);
  EXPECT_EQ(curve.AddKey(1.5f, 99), -1) << "a key at that time exists";
  EXPECT_EQ(curve.AddKey(kInf, 1), -1);
  // Moving can change the index: time 0 becomes 3 and goes last, leaving 1, 1.5, 2 and 3.
  EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 30)), 3);
  EXPECT_EQ(curve[0].time, 1);
  // A refused move keeps the key. Had it been lost, the length after the removals below would be
  // 2.
  EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 0)), -1) << "the time is taken";
  // An index out of range is ignored; the next call then removes the key at time 1, so 1.5 comes
  // first.
  curve.RemoveKey(7);
  curve.RemoveKey(0);
  EXPECT_EQ(curve.length(), 3);
  EXPECT_EQ(curve[0].value, 15);
}

TEST(AnimationCurve, ReadsFromContentInTimeOrder) {
  AnimationCurve curve;
  ASSERT_TRUE(engine::JsonUtility::FromJsonOverwrite(
      R"({"keys": [{"time": 1, "value": 2, "outTangent": 0.5},
                   {"time": 0, "value": 1, "weightedMode": 2, "outWeight": 0.25}],
          "preWrapMode": 2, "postWrapMode": 4})",
      curve));
  // The text lists time 1 before time 0, so index 0 now holds the second entry of the text.
  ASSERT_EQ(curve.length(), 2);
  EXPECT_EQ(curve[0].time, 0);
  EXPECT_EQ(curve[0].outWeight, 0.25f);
  EXPECT_EQ(curve[0].weightedMode, WeightedMode::Out);
  // The text has no inWeight, so the field keeps its default and not zero.
  EXPECT_EQ(curve[0].inWeight, Keyframe::kDefaultWeight);
  EXPECT_EQ(curve[1].outTangent, 0.5f);
  // The enums are stored as numbers: 2 is Loop and 4 is PingPong here, so renumbering them would
  // change the meaning of existing content.
  EXPECT_EQ(curve.preWrapMode, WrapMode::Loop);
  EXPECT_EQ(curve.postWrapMode, WrapMode::PingPong);

  const std::string text = engine::JsonUtility::ToJson(curve);
  AnimationCurve back;
  ASSERT_TRUE(engine::JsonUtility::FromJsonOverwrite(text, back));
  // Compares with ==, without a tolerance, so writing and reading must preserve the curve exactly.
  EXPECT_EQ(back, curve);
}

}  // namespace
