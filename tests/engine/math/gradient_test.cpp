// Expected colours are the keys' channels interpolated by hand: between keys at times a and b,
// the share of the later key is (t - a) / (b - a).
#include "engine/math/gradient.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/json_utility.h"
#include "tests/engine/math/math_test_support.h"

namespace {

using engine::Color;
using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;
using engine::GradientMode;
using math_testing::Near;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Sample {
  float time;
  Color expected;
  const char* derivation;
};

// In time order the colours are red at 0.2, green at 0.6 and blue at 1. Alpha falls from 1 at time
// 0 to 0 at time 1, so a blended alpha is simply 1 - t.
Gradient ThreeKeys(GradientMode mode) {
  // Listed out of order on purpose: the gradient keeps them by time.
  return Gradient({{Color::blue, 1.0f}, {Color::red, 0.2f}, {Color::green, 0.6f}},
                  {{1.0f, 0.0f}, {0.0f, 1.0f}}, mode);
}

// Colour and alpha have separate key lists with separate times. At 0.7 the colour is a quarter of
// the way along its second span while alpha is 0.7 along its only one.
TEST(Gradient, BlendInterpolatesColourAndAlphaApart) {
  const Gradient g = ThreeKeys(GradientMode::Blend);
  const std::vector<Sample> samples = {
      {0.1f, Color(1, 0, 0, 0.9f), "before the first colour key: red; alpha 1 - 0.1"},
      {0.2f, Color(1, 0, 0, 0.8f), "at red"},
      {0.4f, Color(0.5f, 0.5f, 0, 0.6f), "(0.4 - 0.2) / 0.4 = 1/2 from red to green"},
      {0.7f, Color(0, 0.75f, 0.25f, 0.3f), "(0.7 - 0.6) / 0.4 = 1/4 from green to blue"},
      {1.0f, Color(0, 0, 1, 0), "at blue"},
      {-3.0f, Color(1, 0, 0, 1), "clamped to 0"},
      {3.0f, Color(0, 0, 1, 0), "clamped to 1"},
      {kNaN, Color(1, 0, 0, 1), "NaN reads as 0"},
  };
  for (const Sample& s : samples)
    EXPECT_TRUE(Near(g.Evaluate(s.time), s.expected, 1e-5f)) << s.derivation;
}

// No blending takes place: the first key whose time is not before t supplies the value. Alpha is
// therefore 1 only at time 0, and any later time already takes the key at 1, whose alpha is 0.
TEST(Gradient, FixedTakesTheKeyAtOrAfterTheTime) {
  const Gradient g = ThreeKeys(GradientMode::Fixed);
  const std::vector<Sample> samples = {
      {0.0f, Color(1, 0, 0, 1), "red covers up to 0.2; alpha key 1 at 0"},
      {0.2f, Color(1, 0, 0, 0), "red at its own time; alpha: the key at 1"},
      {0.3f, Color(0, 1, 0, 0), "green covers (0.2, 0.6]"},
      {0.6f, Color(0, 1, 0, 0), "at green"},
      {0.61f, Color(0, 0, 1, 0), "blue covers (0.6, 1]"},
      {1.0f, Color(0, 0, 1, 0), "at blue"},
  };
  for (const Sample& s : samples)
    EXPECT_TRUE(Near(g.Evaluate(s.time), s.expected, 1e-6f)) << s.derivation;
}

TEST(Gradient, DefaultsAndEmptyKeyLists) {
  // A tolerance of 0 accepts only exact white.
  EXPECT_TRUE(Near(Gradient().Evaluate(0.5f), Color::white, 0));
  // With no keys to read, evaluation falls back to opaque white.
  const Gradient empty({}, {});
  EXPECT_TRUE(Near(empty.Evaluate(0.5f), Color::white, 0));
  const Gradient oneEach({{Color(0.2f, 0.4f, 0.6f, 0.0f), 0.5f}}, {{0.25f, 0.9f}});
  EXPECT_TRUE(Near(oneEach.Evaluate(0.0f), Color(0.2f, 0.4f, 0.6f, 0.25f), 1e-6f))
      << "a key's alpha is not used; the single alpha key holds everywhere";
}

TEST(Gradient, ReadsFromContent) {
  Gradient g;
  ASSERT_TRUE(engine::JsonUtility::FromJsonOverwrite(
      R"({"colorKeys": [{"color": {"r": 0, "g": 0, "b": 1, "a": 1}, "time": 1},
                        {"color": {"r": 1, "g": 0, "b": 0, "a": 1}, "time": 0}],
          "alphaKeys": [{"alpha": 0.5, "time": 0}], "mode": 0})",
      g));
  // Stops the test here if a key is missing, since the next line indexes the list.
  ASSERT_EQ(g.colorKeys().size(), 2u);
  // The content lists the key at time 1 first, so finding time 0 in front shows that loading sorts
  // the keys too.
  EXPECT_EQ(g.colorKeys()[0].time, 0.0f);
  // Halfway between red and blue, with the single alpha key of 0.5 holding throughout.
  EXPECT_TRUE(Near(g.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.5f), 1e-6f));
}

}  // namespace
