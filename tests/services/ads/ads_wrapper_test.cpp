// The advert wrapper on a recording SDK facade: the 75-second interstitial cooldown from the
// game's start, rewarded adverts restarting it, refused while the clock is unsynchronised, and
// the starve duration of a player who never watched one.
#include "services/ads/ads_wrapper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "foundation/sync_time.h"
#include "tests/gameplay/economy_content.h"
#include "tests/services/recording_sdk.h"

namespace services_test {
namespace {

using engine::LogLevel;
using Utils::AdsWrapper;

constexpr const char* kDeclined =
    "AdsWrapper: Showing interstitial Declined. Reason: cooldown in proccess";

class AdsWrapperTest : public gameplay_test::EconomyContent {
 protected:
  AdsWrapperTest() {
    Start();
    SyncClock(false);
    wrapper_ = engine::GameObject::Create("AdsWrapper").AddComponent<AdsWrapper>();
    AdsWrapper::ShowMessage = [this](const std::string& id) { messages_.push_back(id); };
    wrapper_->Init();
  }
  ~AdsWrapperTest() override { AdsWrapper::ShowMessage = {}; }
  void Synced(bool synced) { SyncClock(synced); }

  RecordingSdk sdk_;
  AdsWrapper* wrapper_ = nullptr;
  std::vector<std::string> messages_;
};

TEST_F(AdsWrapperTest, InterstitialsKeepSeventyFiveSecondsApart) {
  RunFor(74.0);
  wrapper_->ShowInterstitial();
  EXPECT_EQ(sdk_.interstitialsShown, 0);
  EXPECT_TRUE(log_.Has(LogLevel::Info, kDeclined));
  RunFor(2.0);
  wrapper_->ShowInterstitial();
  EXPECT_EQ(sdk_.interstitialsShown, 1);
  RunFor(74.0);
  wrapper_->ShowInterstitial();
  EXPECT_EQ(sdk_.interstitialsShown, 1);
  RunFor(2.0);
  // The policy's switch and an advert not loaded decline with the same line.
  wrapper_->SetIsInterstitialAllowed(false);
  log_.Clear();
  wrapper_->ShowInterstitial();
  EXPECT_TRUE(log_.Has(LogLevel::Info, kDeclined));
  wrapper_->SetIsInterstitialAllowed(true);
  sdk_.interstitialLoaded = false;
  wrapper_->ShowInterstitial();
  sdk_.interstitialLoaded = true;
  wrapper_->ShowInterstitial();
  EXPECT_EQ(sdk_.interstitialsShown, 2);
}

TEST_F(AdsWrapperTest, ACompletedRewardedAdvertRestartsTheCooldownAndIsCounted) {
  Synced(true);
  RunFor(10.0);
  int successes = 0, fails = 0, raised = 0;
  wrapper_->OnRewardedVideoSuccess.AddListener([&] { ++raised; });
  wrapper_->ShowRewardedVideo(
      "bonus", [&] { ++successes; }, [&] { ++fails; });
  EXPECT_TRUE(sdk_.Has("property ad_rewarded_count=1") == false);
  ASSERT_TRUE(sdk_.onWatchCompleted);
  sdk_.onWatchCompleted();
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(fails, 0);
  EXPECT_TRUE(sdk_.Has("property ad_rewarded_count=1"));
  EXPECT_TRUE(sdk_.Has("property bonus_ads=1"));
  EXPECT_EQ(AdsWrapper::RewardedVideoImpressionTime(),
            static_cast<int32_t>(std::floor(Common::SyncTime::DeviceTime())));
  EXPECT_NEAR(wrapper_->InterstitialAllowTime(), engine::Time::unscaledTime() + 75.0, 1e-6);
  RunFor(70.0);  // 80 s after the start, but only 70 after the advert
  wrapper_->ShowInterstitial();
  EXPECT_EQ(sdk_.interstitialsShown, 0);
  RunFor(6.0);
  wrapper_->ShowInterstitial();
  EXPECT_EQ(sdk_.interstitialsShown, 1);
}

TEST_F(AdsWrapperTest, AnUnsynchronisedClockOrNoAdvertShowsTheUnavailableMessage) {
  bool failed = false;
  wrapper_->ShowRewardedVideo("bonus", {}, [&] { failed = true; });
  EXPECT_EQ(messages_, std::vector<std::string>{"Message_AdsUnavailable"});
  EXPECT_FALSE(sdk_.onWatchCompleted);
  EXPECT_TRUE(sdk_.lines.empty()) << "no analytics";
  EXPECT_FALSE(failed);
  Synced(true);
  sdk_.rewardedLoaded = false;
  wrapper_->ShowRewardedVideo("bonus", {}, {});
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_FALSE(wrapper_->IsRewardedVideoAvailable());
}

TEST_F(AdsWrapperTest, APlayerWhoNeverWatchedOneHasStarvedSinceTheEpoch) {
  EXPECT_EQ(AdsWrapper::RewardedVideoImpressionTime(), 0);
  EXPECT_EQ(AdsWrapper::RewardedVideoStarveDuration(),
            static_cast<int32_t>(std::floor(Common::SyncTime::DeviceTime())));
  EXPECT_GE(AdsWrapper::RewardedVideoStarveDuration(), 86401);
}

}  // namespace
}  // namespace services_test
