#include <gtest/gtest.h>

#include <thread>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/ads/mopub_network.h"
#include "sdk/ads/networks_factory.h"
#include "sdk/tolvenex_locator.h"
#include "sdk/tolvenex_plugin.h"
#include "sdk/tools/settings_sdk.h"
#include "sdk/tools/token_information.h"
#include "sdk/tools/tolvenex_id_settings.h"
#include "tests/sdk/sdk_fixture.h"

namespace sdk_test {
namespace {

class AdvertMediationTest : public SdkFixture {
 protected:
  AdvertMediationTest() {
    client_ = static_cast<ThreadedMediationClient*>(
        &engine::AdMediationClient::Install(Engine(), std::make_unique<ThreadedMediationClient>()));
  }
  ~AdvertMediationTest() override { client_->Join(); }

  void UseUnits(const std::string& params) {
    auto settings = std::make_unique<Tolvenex::TolvenexIDSettings>();
    settings->JsonString = R"({"params": {)" + params + "}}";
    Engine().resources().Add("TolvenexIDSettings", std::move(settings));
  }

  /// The SDK object started as the first scene starts it (consent outside the law).
  Tolvenex::TolvenexPlugin& StartPlugin() {
    bridge_->answers["getCountry"].value = std::string("US");
    auto& object = engine::GameObject::Create("Tolvenex");
    auto* plugin = object.AddComponent<Tolvenex::TolvenexPlugin>();
    PumpUntil([plugin] { return plugin->inited(); });
    return *plugin;
  }

  bool WaitLoaded(Tolvenex::TolvenexPlugin& plugin) {
    return PumpUntil(
        [&] { return plugin.IsRewardedVideoLoaded() && plugin.IsInterstitialLoaded(); });
  }

  ThreadedMediationClient* client_ = nullptr;
};

TEST_F(AdvertMediationTest, RewardedAdvertPaysOnceOnTheMainThreadThenCloses) {
  UseUnits(R"("mopub_interstitial": "int-1", "mopub_rewarded": "rew-1")");
  client_->rewardsPerShow = 3;
  auto& plugin = StartPlugin();
  ASSERT_TRUE(WaitLoaded(plugin));
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::string> calls;
  plugin.ShowRewardedVideoAd(
      [&] {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        calls.push_back("reward");
      },
      [&] { calls.push_back("close"); });
  EXPECT_TRUE(plugin.IsRewardedVideoShowing());
  ASSERT_TRUE(PumpUntil([&] { return calls.size() >= 2; }));
  RunFor(0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"reward", "close"}));
  EXPECT_EQ(client_->initializeCount, 1);
}

TEST_F(AdvertMediationTest, CloseBeforeTheRewardRunsTheCloseFirst) {
  UseUnits(R"("mopub_interstitial": "int-1", "mopub_rewarded": "rew-1")");
  client_->closeBeforeReward = true;
  auto& plugin = StartPlugin();
  ASSERT_TRUE(WaitLoaded(plugin));
  std::vector<std::string> calls;
  plugin.ShowRewardedVideoAd([&] { calls.push_back("reward"); }, [&] { calls.push_back("close"); });
  ASSERT_TRUE(PumpUntil([&] { return calls.size() >= 2; }));
  EXPECT_EQ(calls, (std::vector<std::string>{"close", "reward"}));
}

TEST_F(AdvertMediationTest, SecondShowIsRefusedUntilTenSecondsPassWithoutWord) {
  UseUnits(R"("mopub_interstitial": "int-1", "mopub_rewarded": "rew-1")");
  auto& plugin = StartPlugin();
  ASSERT_TRUE(WaitLoaded(plugin));
  // A network that never reports back: the show is marked and nothing arrives.
  client_->SetListener(nullptr);
  int first = 0, second = 0;
  plugin.ShowRewardedVideoAd([&] { ++first; }, [] {});
  plugin.ShowRewardedVideoAd([&] { ++second; }, [] {});
  EXPECT_TRUE(log_.Has(engine::LogLevel::Info, "Already showing!"));
  RunFor(9.5);
  EXPECT_TRUE(plugin.IsRewardedVideoShowing());
  RunFor(0.6);
  EXPECT_FALSE(plugin.IsRewardedVideoShowing());
  EXPECT_EQ(first + second, 0);
}

TEST_F(AdvertMediationTest, InterstitialKeepsItsMinimalDelayInGameTime) {
  UseUnits(R"("mopub_interstitial": "int-1", "mopub_rewarded": "rew-1")");
  auto& plugin = StartPlugin();
  ASSERT_TRUE(WaitLoaded(plugin));
  auto* manager = static_cast<Tolvenex::AdsManager*>(plugin.adsManager());
  EXPECT_TRUE(manager->CheckInterstitialDelay());  // nothing shown yet
  RunFor(1.0);
  manager->ShowInterstitial();
  EXPECT_TRUE(log_.Has(engine::LogLevel::Info, "Show Mopub interstitial"));
  EXPECT_FALSE(manager->CheckInterstitialDelay());
  log_.Clear();
  ASSERT_TRUE(PumpUntil([&] { return plugin.IsInterstitialLoaded(); }));
  manager->ShowInterstitial();
  EXPECT_FALSE(log_.HasPart(engine::LogLevel::Info, "interstitial show"));
  RunFor(30.0);
  EXPECT_TRUE(manager->CheckInterstitialDelay());
}

TEST_F(AdvertMediationTest, RewardedUnitAloneNeverStartsTheClient) {
  UseUnits(R"("mopub_rewarded": "rew-1")");
  auto& plugin = StartPlugin();
  RunFor(1.0);
  EXPECT_EQ(plugin.adsManager(), nullptr);
  EXPECT_EQ(client_->initializeCount, 0);
  EXPECT_TRUE(log_.Has(engine::LogLevel::Warning, "<color=red>Init SDK without ADS!</color>"));
  int called = 0;
  plugin.ShowRewardedVideoAd([&] { ++called; }, [&] { ++called; });
  RunFor(1.0);
  EXPECT_EQ(called, 0);
}

TEST_F(AdvertMediationTest, ImpressionRevenueAboveTwoTenthsIsReportedAsTwoTenThousandths) {
  UseUnits(R"("mopub_interstitial": "int-1", "mopub_rewarded": "rew-1")");
  auto& plugin = StartPlugin();
  ASSERT_TRUE(WaitLoaded(plugin));
  std::vector<std::pair<double, std::string>> reported;
  plugin.OnImpressionTrackedEvent.AddListener(
      [&](std::string, std::string, double revenue, std::string, std::string title, std::string) {
        reported.emplace_back(revenue, title);
      });
  for (double revenue : {0.5, 0.2}) {
    client_->revenue = revenue;
    const size_t before = reported.size();
    plugin.ShowRewardedVideoAd([] {}, [] {});
    ASSERT_TRUE(
        PumpUntil([&] { return reported.size() > before && plugin.IsRewardedVideoLoaded(); }));
  }
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0], (std::pair<double, std::string>{0.0002, "af_rewarded"}));
  EXPECT_EQ(reported[1], (std::pair<double, std::string>{0.2, "af_rewarded"}));
}

TEST_F(AdvertMediationTest, FailedLoadRetriesAfterThirtySeconds) {
  UseUnits(R"("mopub_interstitial": "int-1", "mopub_rewarded": "rew-1")");
  client_->fill = false;
  auto& plugin = StartPlugin();
  ASSERT_TRUE(PumpUntil([&] {
    return log_.HasPart(engine::LogLevel::Info,
                        "MopubNetwork rewarded ads failed to load... no fill");
  }));
  client_->fill = true;
  RunFor(29.0);
  EXPECT_FALSE(plugin.IsRewardedVideoLoaded());
  RunFor(1.5);
  EXPECT_TRUE(PumpUntil([&] { return plugin.IsRewardedVideoLoaded(); }));
}

}  // namespace
}  // namespace sdk_test
