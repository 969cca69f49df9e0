#include "engine/random/random_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/random/random.h"

namespace {

using engine::Random;
using engine::RandomStream;
using engine::Vector2;
using engine::Vector3;

// Reference outputs from an independent implementation of the published algorithms (SplitMix64
// fills the four words low half first; xoshiro128** then draws). SplitMix64 from counter 0
// gives 0xe220a8397b1dcdaf, its well-known first output.
TEST(RandomStream, KnownSequences) {
  struct Case {
    int32_t seed;
    std::vector<uint32_t> draws;
  };
  const std::vector<Case> cases = {
      {0, {0xdec9045du, 0x9a089d75u, 0xab77d362u, 0xc3e16405u}},
      {1, {0x650941bau, 0x54d30301u, 0x25d2f321u, 0x3fabdca9u}},
      {42, {0x69e85a2au, 0xf843fad0u, 0x0105185fu, 0x8a1f1ea6u}},
      {-1, {0x13bdbe29u, 0x894d4f2du}},
  };
  for (const Case& c : cases) {
    RandomStream stream(c.seed);
    for (uint32_t expected : c.draws)
      EXPECT_EQ(stream(), expected) << "seed " << c.seed;
  }
}

TEST(RandomStream, SeedingStartsTheSequenceAgain) {
  RandomStream a(7);
  const float first = a.value();
  a.Range(0, 100);
  a.Seed(7);
  EXPECT_EQ(a.value(), first);
  EXPECT_EQ(RandomStream(7), RandomStream(7));
  EXPECT_FALSE(RandomStream(7) == RandomStream(8));
}

TEST(RandomStream, IntegerRangesExcludeTheMaximum) {
  RandomStream stream(3);
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const int32_t r = stream.Range(-2, 3);
    ASSERT_GE(r, -2);
    ASSERT_LT(r, 3);
    seen.insert(r);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(stream.Range(5, 5), 5);
  // Reversed: from the maximum (excluded) up to the minimum (included).
  std::set<int32_t> reversed;
  for (int i = 0; i < 200; ++i)
    reversed.insert(stream.Range(3, 1));
  EXPECT_EQ(reversed, (std::set<int32_t>{2, 3}));
  // The widest range does not overflow.
  for (int i = 0; i < 100; ++i)
    EXPECT_LT(stream.Range(INT32_MIN, INT32_MAX), INT32_MAX);
  EXPECT_EQ(stream.Below(0), 0u);
  EXPECT_EQ(stream.Below(1), 0u);
  EXPECT_LT(stream.Below(uint64_t{1} << 40), uint64_t{1} << 40);
}

TEST(RandomStream, IntegerDrawsAreUniform) {
  // 60000 draws in 6 bins: 10000 expected each, standard deviation about 91.
  RandomStream stream(11);
  std::vector<int> bins(6, 0);
  for (int i = 0; i < 60000; ++i)
    ++bins[static_cast<size_t>(stream.Range(0, 6))];
  for (int count : bins)
    EXPECT_NEAR(count, 10000, 500);
}

TEST(RandomStream, FloatRangesIncludeBothEnds) {
  RandomStream stream(5);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = stream.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    const float r = stream.Range(0.25f, 2.25f);
    ASSERT_GE(r, 0.25f);
    ASSERT_LE(r, 2.25f);
    const float reversed = stream.Range(2.0f, -2.0f);
    ASSERT_GE(reversed, -2.0f);
    ASSERT_LE(reversed, 2.0f);
  }
  EXPECT_NEAR(sum / 20000, 0.5, 0.01);
  EXPECT_EQ(stream.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomStream, PointsAndRotations) {
  RandomStream stream(9);
  int innerSphere = 0;
  int innerCircle = 0;
  Vector3 meanOnSphere;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const Vector3 in = stream.insideUnitSphere();
    ASSERT_LE(in.sqrMagnitude(), 1.0f);
    if (in.magnitude() < 0.5f) ++innerSphere;
    const Vector3 on = stream.onUnitSphere();
    ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
    meanOnSphere += on;
    const Vector2 disc = stream.insideUnitCircle();
    ASSERT_LE(disc.sqrMagnitude(), 1.0f);
    if (disc.magnitude() < 0.5f) ++innerCircle;
    const engine::Quaternion q = stream.rotation();
    ASSERT_NEAR(std::sqrt(engine::Quaternion::Dot(q, q)), 1.0f, 1e-5f);
  }
  // Uniform in volume: a ball of half the radius holds 1/8; in area, a disc of half the radius
  // holds 1/4. Both bounds are over five standard deviations wide.
  EXPECT_NEAR(innerSphere, kDraws / 8, 600);
  EXPECT_NEAR(innerCircle, kDraws / 4, 600);
  EXPECT_LT((meanOnSphere / kDraws).magnitude(), 0.03f);
}

TEST(Random, SharedSourceRepeatsAfterInitStateAndRestoresItsState) {
  Random::InitState(1234);
  const float a = Random::value();
  const int32_t b = Random::Range(0, 1000);
  Random::InitState(1234);
  EXPECT_EQ(Random::value(), a);
  const engine::RandomStream saved = Random::state();
  EXPECT_EQ(Random::Range(0, 1000), b);
  Random::SetState(saved);
  EXPECT_EQ(Random::Range(0, 1000), b);
  EXPECT_EQ(Random::state(), Random::Shared());
}

}  // namespace
