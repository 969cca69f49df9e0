/*
 * Checks how scalars and colours that can be a constant, a pair, or a curve or gradient evaluate
 * in their different modes. The table tests pass a time and a blend factor to Evaluate and compare
 * the result with a worked value, whose derivation is printed on failure. A separate test fills a
 * curve from JSON and evaluates it, which ties the numeric mode and the field names used in
 * content to the enum and the members.
 */
#include <gtest/gtest.h>

#include "engine/core/json_utility.h"
#include "engine/math/min_max_curve.h"
#include "engine/math/min_max_gradient.h"
#include "tests/engine/math/math_test_support.h"

namespace {

using engine::AnimationCurve;
using engine::Color;
using engine::Gradient;
using engine::MinMaxCurve;
using engine::MinMaxGradient;
using engine::ParticleSystemCurveMode;
using engine::ParticleSystemGradientMode;
using math_testing::Near;

TEST(MinMaxCurve, EachModeEvaluates) {
  struct Case {
    MinMaxCurve curve;
    float time;
    float lerp;
    float expected;
    const char* derivation;
  };
  const Case cases[] = {
      {MinMaxCurve(5.0f), 0.7f, 0.3f, 5.0f, "a constant ignores both"},
      {MinMaxCurve(2.0f, 6.0f), 0.7f, 0.25f, 3.0f, "2 + (6 - 2) / 4"},
      {MinMaxCurve(2.0f, 6.0f), 0.7f, 7.0f, 6.0f, "the factor is clamped"},
      {MinMaxCurve(2.0f, AnimationCurve::Linear(0, 0, 1, 1)), 0.5f, 0.0f, 1.0f, "2 x 0.5"},
      {MinMaxCurve(2.0f, AnimationCurve::Constant(0, 1, 1), AnimationCurve::Constant(0, 1, 3)),
       0.5f, 0.5f, 4.0f, "2 x (1 + 3) / 2"},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(c.curve.Evaluate(c.time, c.lerp), c.expected) << c.derivation;
  EXPECT_FLOAT_EQ(MinMaxCurve(2.0f, 6.0f).Evaluate(0.0f), 6.0f) << "one argument: the maximum";
  EXPECT_EQ(MinMaxCurve(1.5f).constant(), 1.5f);
  EXPECT_EQ(MinMaxCurve(1.5f).mode, ParticleSystemCurveMode::Constant);
}

TEST(MinMaxCurve, ReadsFromContent) {
  MinMaxCurve curve;
  // The later checks mean nothing if the read failed, so this one ends the test. Mode 3 must land
  // on TwoConstants, and halfway between the constants is 0.25 + (2.25 - 0.25) x 0.5 = 1.25.
  ASSERT_TRUE(engine::JsonUtility::FromJsonOverwrite(
      R"({"mode": 3, "constantMin": 0.25, "constantMax": 2.25})", curve));
  EXPECT_EQ(curve.mode, ParticleSystemCurveMode::TwoConstants);
  EXPECT_FLOAT_EQ(curve.Evaluate(0, 0.5f), 1.25f);
}

TEST(MinMaxGradient, EachModeEvaluates) {
  // Colour keys come first and alpha keys second, each with its time. The single alpha key keeps
  // alpha at 1 throughout, and at time 0.25 the colour is (0.75, 0, 0.25).
  const Gradient redToBlue({{Color::red, 0}, {Color::blue, 1}}, {{1, 0}});
  const Gradient black({{Color::black, 0}}, {{1, 0}});
  struct Case {
    MinMaxGradient gradient;
    float time;
    float lerp;
    Color expected;
    const char* derivation;
  };
  const Case cases[] = {
      {MinMaxGradient(Color::green), 0.3f, 0.3f, Color::green, "one colour"},
      {MinMaxGradient(Color::black, Color::white), 0.3f, 0.25f, Color(0.25f, 0.25f, 0.25f, 1),
       "a quarter from black to white"},
      {MinMaxGradient(redToBlue), 0.25f, 0.9f, Color(0.75f, 0, 0.25f, 1), "the gradient at 1/4"},
      {MinMaxGradient(black, redToBlue), 0.5f, 0.5f, Color(0.25f, 0, 0.25f, 1),
       "half of (0.5, 0, 0.5)"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(c.gradient.Evaluate(c.time, c.lerp), c.expected, 1e-6f)) << c.derivation;

  MinMaxGradient random(redToBlue);
  // The mode is switched by hand on a value built from one gradient. Time 0.9 would give (0.1, 0,
  // 0.9), so a result of (0.5, 0, 0.5) can only come from the factor.
  random.mode = ParticleSystemGradientMode::RandomColor;
  EXPECT_TRUE(Near(random.Evaluate(0.9f, 0.5f), Color(0.5f, 0, 0.5f, 1), 1e-6f))
      << "a random colour is the gradient at the factor, whatever the time";
}

}  // namespace
