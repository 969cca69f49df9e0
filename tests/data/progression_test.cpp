/*
 * Checks a numeric series, its closed-form sums and the upgradable value built on two such series.
 * One parameterized test runs a table of cases, comparing fixed expectations and then re-adding
 * the terms as an independent check. Separate tests cover overflow, the text form, and how an
 * upgradable value reads its value and price series. The initializers hold base, rate, delta and
 * multiplier in that order, and step 0 gives base times multiplier.
 */
#include "data/balance/progression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data/balance/upgradable_value.h"

namespace progression_test {
namespace {

using Data::balance::Progression;
using Data::balance::UpgradableValue;

struct SeriesCase {
  // Becomes the suffix of the test name, so it must be unique in the table and use letters, digits
  // or underscores.
  const char* name;
  Progression series;
  int32_t index;  ///< For At, and the `from` of the ranged sum.
  int32_t count;  ///< For Sum and the ranged sum.
  double at;
  double sum;       ///< Sum(count).
  double rangeSum;  ///< Sum(index, count).
  bool hasRate;
};

class ProgressionSeries : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(ProgressionSeries, TermsAndClosedFormSums) {
  const SeriesCase& c = GetParam();
  EXPECT_DOUBLE_EQ(c.series.At(c.index), c.at);
  EXPECT_DOUBLE_EQ(c.series.Sum(c.count), c.sum);
  EXPECT_DOUBLE_EQ(c.series.Sum(c.index, c.count), c.rangeSum);
  EXPECT_EQ(c.series.HasRate(), c.hasRate);
  // The closed forms agree with adding the terms one by one.
  double added = 0;
  for (int32_t i = 0; i < c.count; ++i)
    added += c.series.At(i);
  EXPECT_NEAR(c.series.Sum(c.count), added, 1e-6 * std::max(1.0, std::abs(added)));
}

// The delta grows with the step and is not compounded by the rate: in GeometricWithDelta, step 2
// is 10 * 4 + 3 * 2 = 46. A zero multiplier leaves HasRate true, because the rate is still 2.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressionSeries,
    ::testing::Values(
        // Base 10, Rate 2: 10, 20, 40, 80; two steps from step 1 cost 20 + 40.
        SeriesCase{"Geometric", {10, 2, 0, 1}, 3, 3, 80, 70, 80 + 160 + 320, true},
        SeriesCase{"GeometricRange", {10, 2, 0, 1}, 1, 2, 20, 30, 60, true},
        SeriesCase{"GeometricWithDelta", {10, 2, 3, 1}, 2, 3, 46, 70 + 9, 46 + 89 + 172, true},
        SeriesCase{"Arithmetic", {5, 1, 2, 1}, 4, 4, 13, 32, 13 + 15 + 17 + 19, false},
        SeriesCase{"ScaledByMultiplier", {10, 2, 0, 0.5}, 3, 3, 40, 35, 40 + 80 + 160, true},
        SeriesCase{"ZeroMultiplierReadsZero", {10, 2, 1, 0}, 3, 5, 0, 0, 0, true},
        SeriesCase{"IdentityReadsZero", Progression::Identity, 7, 7, 0, 0, 0, false},
        SeriesCase{"SumOfNothingIsZero", {10, 2, 3, 1}, 0, 0, 10, 0, 0, true},
        // Close to 1 the rate counts as exactly 1, so the arithmetic form is used.
        SeriesCase{
            "RateWithinToleranceIsArithmetic", {10, 1.0000005, 1, 1}, 0, 3, 10, 33, 33, false},
        SeriesCase{"RateBelowOneIsGeometric", {16, 0.5, 0, 1}, 2, 3, 4, 28, 4 + 2 + 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// 1e300 * 10^100 does not fit a double, so the result is held at the largest finite value. A
// negative count sums to 0, like an empty one.
TEST(ProgressionLimits, OverflowNeverGivesNanOrInfinity) {
  const Progression huge{1e300, 10, 0, 1};
  EXPECT_EQ(huge.At(100), std::numeric_limits<double>::max());
  EXPECT_EQ(huge.Sum(100), std::numeric_limits<double>::max());
  EXPECT_TRUE(std::isfinite(huge.Sum(10, 100)));
  // Zero times an overflowed series is 0, not NaN.
  const Progression unscaled{1e300, 10, 0, 0};
  EXPECT_EQ(unscaled.At(100), 0);
  EXPECT_EQ(unscaled.Sum(100), 0);
  EXPECT_EQ(Progression({1, 2, 0, 1}).Sum(-5), 0);
}

TEST(ProgressionText, BaseRateDeltaInInvariantNumbers) {
  EXPECT_EQ(Progression({10, 1.5, 0.25, 3}).ToString(), "10x1.5+0.25");
  EXPECT_EQ(Progression::Identity.ToString(), "1x1+0");
}

// Four upgrades make five levels, 2, 4, 8, 16 and 32, so the last value is step 4. The multiplier
// scales both series: 2 becomes 6 and 100 becomes 300.
TEST(UpgradableValueLevels, ValuesAndPricesFollowTheirProgressions) {
  UpgradableValue income;
  income.value = {2, 2, 0, 1};
  income.upgradePrice = {100, 1.5, 0, 1};
  income.upgradesCount = 4;
  EXPECT_DOUBLE_EQ(income.GetValue(2), 8);
  EXPECT_DOUBLE_EQ(income.GetValueFirst(), 2);
  EXPECT_DOUBLE_EQ(income.GetValueLast(), 32);
  EXPECT_DOUBLE_EQ(income.GetUpgradePrice(2), 225);
  income.SetMultiplier(3);
  EXPECT_DOUBLE_EQ(income.GetValueFirst(), 6);
  EXPECT_DOUBLE_EQ(income.GetUpgradePrice(0), 300);
}

TEST(UpgradableValueOnes, IsSharedSoItsMultiplierReachesEveryHolder) {
  const auto holder = UpgradableValue::Ones();
  EXPECT_EQ(holder.get(), UpgradableValue::Ones().get());
  EXPECT_EQ(holder->UpgradesCount(), 1);
  // Set before the first read, so the result does not depend on what the shared object held
  // earlier.
  UpgradableValue::Ones()->SetMultiplier(1);
  EXPECT_DOUBLE_EQ(holder->GetValue(5), 1);
  UpgradableValue::Ones()->SetMultiplier(0);
  EXPECT_DOUBLE_EQ(holder->GetValue(5), 0);
}

}  // namespace
}  // namespace progression_test
