#include "sdk/tolvenex_locator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/engine_fixture.h"

namespace {

class TolvenexLocatorTest : public testing_support::EngineFixture {};

TEST_F(TolvenexLocatorTest, WithoutSdkObjectHandsOutOneDummyThatDoesNothing) {
  Tolvenex::ITolvenex& plugin = Tolvenex::TolvenexLocator::getPlugin();
  EXPECT_EQ(&plugin, &Tolvenex::TolvenexLocator::getPlugin());
  const auto warnings = log_.Texts(engine::LogLevel::Warning);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                       "Tolvenex SDK not configured properly at this scene. Create dummy."),
            1);

  int called = 0;
  plugin.ShowRewardedVideoAd([&] { ++called; }, [&] { ++called; });
  plugin.ExecuteWithDelay(0.0f, [&] { ++called; });
  plugin.SendEvent("e", Tolvenex::AnalyticsNetwork::Amplitude);
  RunFor(1.0);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(plugin.IsInterstitialLoaded());
  EXPECT_FALSE(plugin.IsRewardedVideoLoaded());
  EXPECT_EQ(plugin.GetReferrer(), std::string());
}

TEST_F(TolvenexLocatorTest, UserPrivacyStartsEmpty) {
  const Tolvenex::UserPrivacy& privacy = Tolvenex::TolvenexLocator::UserPrivacyData();
  EXPECT_EQ(&privacy, &Tolvenex::TolvenexLocator::UserPrivacyData());
  EXPECT_FALSE(privacy.canShowPersonalizedAds());
  EXPECT_FALSE(privacy.isKid());
  EXPECT_EQ(privacy.userAge(), 0);
  EXPECT_FALSE(privacy.country().has_value());
}

}  // namespace
