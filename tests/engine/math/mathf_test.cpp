/*
 * Checks scalar helpers mostly through tables of inputs and expected results, with the weight on
 * edges: wrap-around, ties, equal ends, overflow and NaN. The damping tests instead run a
 * simulation, feeding each returned value and the velocity updated by reference into the next
 * call. They check properties that must hold at each step, and compare the end state with the
 * exact solution of the spring.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

using engine::Mathf;

// What the conversions to int return when the result does not fit, and what NextPowerOfTwo returns
// on overflow.
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct AngleCase {
  float current;
  float target;
  float expected;
};

// Results lie above -180 and up to 180 inclusive, so an exact half turn is +180 in either
// direction. From -1000 to 1000 the difference is 2000; taking off five turns leaves 200, which
// becomes -160.
TEST(Mathf, DeltaAngleIsShortestDifferenceInHalfOpenRange) {
  const std::vector<AngleCase> cases = {
      {0, 90, 90},    {90, 0, -90},   {10, 350, -20}, {350, 10, 20},
      {359, 1, 2},    {0, 179, 179},  {0, 181, -179}, {0, 180, 180},
      {180, 0, 180},  {0, -180, 180}, {0, 390, 30},   {0, 750, 30},
      {0, -730, -10}, {720, 0, 0},    {0, 360, 0},    {-1000, 1000, -160},
  };
  for (const AngleCase& c : cases)
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.expected)
        << c.current << " -> " << c.target;
}

struct LerpAngleCase {
  float a;
  float b;
  float t;
  float expected;
};

// The result is the start plus a share of the shortest turn and is not wrapped back to 0..360:
// from 350 to 10 the turn is +20, so the end is 370. From 0 to 270 it is -90, so halfway is -45.
TEST(Mathf, LerpAngleGoesTheShortWayAcrossZero) {
  const std::vector<LerpAngleCase> cases = {
      {350, 10, 0.5f, 360},  // Up through 360, not down through 180.
      {10, 350, 0.5f, 0},    {0, 270, 0.5f, -45},
      {180, 0, 0.5f, 270},   // Exactly opposite: the difference is +180.
      {350, 10, 2.0f, 370},  // t is clamped.
      {350, 10, -1.0f, 350},
  };
  for (const LerpAngleCase& c : cases)
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(c.a, c.b, c.t), c.expected) << c.a << " -> " << c.b;
}

struct WrapCase {
  float t;
  float length;
  float repeat;
  float pingPong;
};

// Repeat has period length and stays below it; PingPong has period 2 * length and reaches it. With
// length 3, -4 repeats at -4 + 6 = 2, while 4 ping-pongs to 6 - 4 = 2.
TEST(Mathf, RepeatAndPingPongWrapNegativeInputs) {
  const std::vector<WrapCase> cases = {
      {0, 3, 0, 0},  {1, 3, 1, 1},  {3, 3, 0, 3},          {4, 3, 1, 2},
      {6, 3, 0, 0},  {7, 3, 1, 1},  {-1, 3, 2, 1},         {-3, 3, 0, 3},
      {-4, 3, 2, 2}, {-7, 3, 2, 1}, {0.5f, 1, 0.5f, 0.5f}, {-0.25f, 1, 0.75f, 0.25f},
  };
  for (const WrapCase& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << "Repeat(" << c.t << ")";
    EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << "PingPong(" << c.t << ")";
  }
}

struct RoundCase {
  float value;
  int32_t rounded;
  int32_t floor;
  int32_t ceil;
};

// The row 0.49999997 is the largest float below one half. Rounding by adding 0.5 and flooring
// would give 1 for it, because the sum itself rounds to 1. The row 8388609 guards against the same
// error, as floats have no halves at that size.
TEST(Mathf, RoundingToIntBringsHalvesToEven) {
  const std::vector<RoundCase> cases = {
      {0.5f, 0, 0, 1},
      {1.5f, 2, 1, 2},
      {2.5f, 2, 2, 3},
      {3.5f, 4, 3, 4},
      {-0.5f, 0, -1, 0},
      {-1.5f, -2, -2, -1},
      {-2.5f, -2, -3, -2},
      {0.49999997f, 0, 0, 1},
      {1.4f, 1, 1, 2},
      {-1.6f, -2, -2, -1},
      {-2.0f, -2, -2, -2},
      {8388609.0f, 8388609, 8388609, 8388609},
      {2147483520.0f, 2147483520, 2147483520, 2147483520},
      // Out of range and NaN give INT32_MIN rather than undefined behaviour.
      {3e9f, kIntMin, kIntMin, kIntMin},
      {-3e9f, kIntMin, kIntMin, kIntMin},
      {kNaN, kIntMin, kIntMin, kIntMin},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.rounded) << c.value;
    EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
    EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
  }
}

// The value just below 2.5 exists only as a double. As a float it becomes exactly 2.5, and the tie
// goes to 2, so both calls agree.
TEST(Mathf, RoundKeepsTheTypeAndBringsHalvesToEven) {
  const std::vector<std::pair<double, double>> cases = {
      {0.5, 0},      {1.5, 2}, {2.5, 2}, {-2.5, -2}, {-3.5, -4}, {2.4999999999999996, 2},
      {1e300, 1e300}};
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(Mathf::Round(value), expected) << value;
    EXPECT_EQ(Mathf::Round(static_cast<float>(value)), static_cast<float>(expected)) << value;
  }
}

struct InverseLerpCase {
  float a;
  float b;
  float value;
  float expected;
};

// With a = 10, b = 0 and value 2.5 the share is -7.5 / -10 = 0.75, so reversed ends work. Equal
// ends give 0 for any value instead of dividing by zero.
TEST(Mathf, InverseLerpIsClampedAndZeroForEqualEnds) {
  const std::vector<InverseLerpCase> cases = {
      {0, 10, 5, 0.5f}, {10, 0, 2.5f, 0.75f}, {0, 10, -5, 0},   {0, 10, 15, 1},
      {3, 3, 3, 0},     {3, 3, 100, 0},       {-2, 2, 0, 0.5f},
  };
  for (const InverseLerpCase& c : cases)
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.value), c.expected)
        << c.a << ".." << c.b << " at " << c.value;
}

TEST(Mathf, SmallHelpersAtTheirEdges) {
  // Zero counts as positive, negative zero included; the result is never 0 for these inputs.
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);

  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  // Here 0.5 is a relative gap of 5e-7, whereas the refused pair above differs by 1e-5 of its
  // size.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // Relative to the magnitude.
  // Near zero a relative tolerance shrinks to nothing, so a small absolute one has to accept
  // Epsilon while still refusing 1e-6.
  EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));

  // An empty list gives 0 and has no first element to read.
  EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
  EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.5f}), 7.5f);
  EXPECT_EQ(Mathf::Min({4, -2, 9}), -2);

  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
  // The eased share is t * t * (3 - 2 * t): 0.0625 * 2.5 = 0.15625 of the way to 10.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
}

// Used by both the linear and the angular table; the angular one reads its values as degrees.
struct MoveCase {
  float current;
  float target;
  float maxDelta;
  float expected;
};

TEST(Mathf, MoveTowardsNeverPassesTheTarget) {
  const std::vector<MoveCase> linear = {
      {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7},
      {5, 5, 1, 5},  {0, 10, -3, -3},  // A negative step moves away.
  };
  for (const MoveCase& c : linear)
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected);

  // A step short of the target adds to the current angle without wrapping, so 0 towards 270 gives
  // -10. A step that covers the rest returns the target as given: 350 towards 10 with a step of 30
  // ends at 10, not 370.
  const std::vector<MoveCase> angular = {
      {350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {0, 180, 10, 10}, {0, 270, 10, -10},
  };
  for (const MoveCase& c : angular)
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected)
        << c.current << " -> " << c.target;
}

TEST(Mathf, PowersOfTwo) {
  // Zero and negative numbers are not powers of two.
  const std::vector<std::pair<int32_t, bool>> isPower = {
      {0, false}, {1, true}, {2, true}, {3, false}, {64, true}, {65, false}, {-2, false}};
  for (const auto& [value, expected] : isPower)
    EXPECT_EQ(Mathf::IsPowerOfTwo(value), expected);

  struct Case {
    int32_t value;
    int32_t next;
    int32_t closest;
  };
  // Ties go up: 3 lies midway between 2 and 4 and gives 4, and 6 gives 8. For 700 the distances
  // are 188 down and 324 up, so 512 is closest. Just above 2^30 the next power is 2^31, which does
  // not fit and comes out as INT32_MIN.
  const std::vector<Case> cases = {
      {-5, 0, 0},
      {0, 0, 0},
      {1, 1, 1},
      {2, 2, 2},
      {3, 4, 4},
      {5, 8, 4},
      {6, 8, 8},
      {700, 1024, 512},
      {1000, 1024, 1024},
      {1 << 30, 1 << 30, 1 << 30},
      {(1 << 30) + 1, kIntMin, 1 << 30},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
  }
}

struct DampCase {
  float from;
  float to;
  float velocity;
  float smoothTime;
  float maxSpeed;
  float deltaTime;
};

// Steps the spring until it settles: it must approach monotonically, never pass the target
// (even when it starts fast enough that the free spring would), respect the speed limit and
// come to rest on the target.
TEST(MathfSmoothDamp, ConvergesWithoutOvershoot) {
  const std::vector<DampCase> cases = {
      {0, 10, 0, 0.3f, Mathf::Infinity, 1.0f / 60},
      {10, -5, 0, 0.1f, Mathf::Infinity, 1.0f / 30},
      {0, 100, 0, 0.5f, 20.0f, 1.0f / 60},
      {0, 1, 0, 0.05f, Mathf::Infinity, 0.5f},         // Steps ten times the smoothing time.
      {3, 7, 0, 0.0f, Mathf::Infinity, 1.0f / 60},     // Smoothing time clamped to 0.0001.
      {0, 10, 200, 0.3f, Mathf::Infinity, 1.0f / 60},  // Would shoot past.
      {0, -10, -60, 0.5f, Mathf::Infinity, 1.0f / 10},
  };
  for (const DampCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " in " << c.smoothTime);
    // Multiplying by +1 or -1 lets the same two checks serve rising and falling motion. From 10 to
    // -5 it is -1, so a falling step counts as positive progress.
    const float direction = Mathf::Sign(c.to - c.from);
    float value = c.from;
    float velocity = c.velocity;
    for (int step = 0; step < 3000; ++step) {
      const float next =
          Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
      ASSERT_GE((next - value) * direction, 0.0f) << "moved back at step " << step;
      ASSERT_LE((next - c.to) * direction, 0.0f) << "passed the target at step " << step;
      // The speed limit is checked only for springs that start at rest. At 20 units a second and
      // 1/60 s a step may cover 0.333; the factor 1.0001 allows for rounding.
      if (c.velocity == 0.0f) {
        ASSERT_LE(Mathf::Abs(next - value), c.maxSpeed * c.deltaTime * 1.0001f) << step;
      }
      // Only the position is carried over by hand, as the call has already updated velocity.
      value = next;
    }
    EXPECT_NEAR(value, c.to, 1e-4f);
    EXPECT_NEAR(velocity, 0.0f, 1e-3f);
  }
}

// With small steps the integration follows the exact critically damped spring,
// x(t) = target + (c + (v0 + w c) t) e^(-w t) with c = x0 - target and w = 2 / smoothTime,
// and the velocity state is that spring's velocity.
TEST(MathfSmoothDamp, FollowsTheCriticallyDampedSpring) {
  struct Case {
    float from;
    float to;
    float velocity;
    float smoothTime;
  };
  const std::vector<Case> cases = {{0, 10, 0, 0.3f}, {5, -5, 0, 1.0f}, {0, 10, -20, 0.5f}};
  constexpr float kDeltaTime = 1.0f / 120;
  // Sixty steps of 1/120 s compare the state at half a second, while the springs are still moving.
  constexpr int kSteps = 60;
  for (const Case& c : cases) {
    float value = c.from;
    float velocity = c.velocity;
    for (int step = 0; step < kSteps; ++step)
      value = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, kDeltaTime);
    // The reference is worked out in double, so its own rounding does not blur the comparison.
    // From 0 to 10 in 0.3 s, w is 6.667, b is -66.67 and the decay is 0.0357, which puts the
    // spring at about 8.454.
    const double w = 2.0 / c.smoothTime;
    const double t = kSteps * double{kDeltaTime};
    const double offset = c.from - c.to;
    const double b = c.velocity + w * offset;
    const double decay = std::exp(-w * t);
    // The tolerance grows with the starting distance, so a start 10 away may be off by 0.02.
    EXPECT_NEAR(value, c.to + (offset + b * t) * decay, 2e-3 * std::abs(offset)) << c.from;
    EXPECT_NEAR(velocity, (c.velocity - w * b * t) * decay, 1e-2 * std::abs(offset)) << c.from;
  }
}

// Dividing the distance moved by the elapsed time would be 0 / 0 here, and a NaN velocity would
// spoil later steps. Both the value and the velocity have to come back unchanged, whether already
// on the target or still moving.
TEST(MathfSmoothDamp, ZeroDeltaTimeKeepsStateFinite) {
  float velocity = 0.0f;
  EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, 0.0f), 5.0f);
  EXPECT_EQ(velocity, 0.0f);

  velocity = 2.0f;
  EXPECT_EQ(Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.3f, 0.0f), 0.0f);
  EXPECT_EQ(velocity, 2.0f);
}

// The value climbs from 350 to 370, which is 10 a turn later, and is not wrapped on the way. The
// 600 steps cover 10 s, or 50 smoothing times.
TEST(MathfSmoothDamp, AngleTakesTheShortWayAcrossZero) {
  float value = 350.0f;
  float velocity = 0.0f;
  for (int step = 0; step < 600; ++step) {
    const float next = Mathf::SmoothDampAngle(value, 10.0f, velocity, 0.2f, 1.0f / 60);
    ASSERT_GE(next, value);
    ASSERT_LE(next, 370.0f);
    value = next;
  }
  EXPECT_NEAR(value, 370.0f, 1e-3f);
}

}  // namespace
