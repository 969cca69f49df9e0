#include <gtest/gtest.h>

#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/time/clock.h"
#include "sdk/analytics/amplitude_analytics.h"
#include "sdk/analytics/analytics_factory.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/appsflyer_analytics.h"
#include "sdk/analytics/facebook_analytics.h"
#include "sdk/analytics/sdk_time.h"
#include "sdk/tolvenex_plugin.h"
#include "sdk/tools/currency_converter.h"
#include "tests/sdk/sdk_fixture.h"

namespace sdk_test {
namespace {

using Tolvenex::AnalyticsNetwork;

class AnalyticsTest : public SdkFixture {
 protected:
  AnalyticsTest() {
    amplitude_ = static_cast<RecordingProductAnalytics*>(&engine::ProductAnalyticsClient::Install(
        Engine(), std::make_unique<RecordingProductAnalytics>()));
    attribution_ = static_cast<RecordingAttribution*>(
        &engine::AttributionClient::Install(Engine(), std::make_unique<RecordingAttribution>()));
    social_ = static_cast<RecordingSocial*>(
        &engine::SocialClient::Install(Engine(), std::make_unique<RecordingSocial>()));
  }

  /// The SDK object after consent outside the law: every service of the default list runs.
  Tolvenex::TolvenexPlugin& StartPlugin() {
    bridge_->answers["getCountry"].value = std::string("US");
    bridge_->answers["init"].value = true;
    auto* plugin = engine::GameObject::Create("Tolvenex").AddComponent<Tolvenex::TolvenexPlugin>();
    PumpUntil([plugin] { return plugin->inited(); });
    return *plugin;
  }

  std::vector<std::string> AmplitudeEvents() const {
    std::vector<std::string> out;
    for (const auto& e : amplitude_->events)
      out.push_back(e.name);
    return out;
  }

  RecordingProductAnalytics* amplitude_ = nullptr;
  RecordingAttribution* attribution_ = nullptr;
  RecordingSocial* social_ = nullptr;
};

TEST_F(AnalyticsTest, FacadeFormsReachTheirServices) {
  auto& plugin = StartPlugin();
  plugin.SendEvent("with_params", {{"a", 1}}, {});
  plugin.SendEvent("no_params", std::vector<AnalyticsNetwork>{});
  plugin.SendEvent("only_fb", AnalyticsNetwork::Facebook);
  EXPECT_EQ(AmplitudeEvents(), (std::vector<std::string>{"with_params", "no_params"}));
  EXPECT_EQ(social_->events.back(), "only_fb");

  amplitude_->userProperties.clear();
  plugin.SetUserProperties({});
  plugin.SetUserProperties({{"x", 1}, {"x", 2}});
  EXPECT_FALSE(amplitude_->userProperties.Contains("x"));
  plugin.SetUserProperties({{"x", 1}, {"y", std::string("t")}});
  EXPECT_TRUE(amplitude_->userProperties.Contains("x"));
  EXPECT_TRUE(amplitude_->userProperties.Contains("session_id") ||
              amplitude_->userProperties.Contains("y"));

  const size_t routines = plugin.RunningCoroutineCount();
  plugin.ExecuteWithDelay(0.1f, nullptr);
  EXPECT_EQ(plugin.RunningCoroutineCount(), routines);
  int delayed = 0;
  plugin.ExecuteWithDelay(0.5f, [&] { ++delayed; });
  RunFor(0.4);
  EXPECT_EQ(delayed, 0);
  RunFor(0.2);
  EXPECT_EQ(delayed, 1);
}

TEST_F(AnalyticsTest, AppsFlyerStartsOnSetUserNewAndRefusesItsOwnAndCutsLongNames) {
  auto& plugin = StartPlugin();
  EXPECT_FALSE(attribution_->initialized);
  plugin.SetUserNew(true);
  ASSERT_TRUE(attribution_->initialized);
  RunFor(1.2);
  ASSERT_FALSE(attribution_->events.empty());
  EXPECT_EQ(attribution_->Names().front(), "app_launch");
  auto& appsFlyer = Tolvenex::AnalyticsFactory::GetWrapperFor(AnalyticsNetwork::AppsFlyer);
  attribution_->events.clear();
  for (const char* own : {"first_open", "app_launch", "retention1", "rew_100"})
    appsFlyer.SendEvent(own);
  EXPECT_TRUE(attribution_->events.empty());
  EXPECT_TRUE(log_.Has(engine::LogLevel::Warning,
                       "Event first_open already implemented in AF analytics. Skip call."));
  appsFlyer.SendEvent(std::string(60, 'e'));
  ASSERT_EQ(attribution_->events.size(), 1u);
  EXPECT_EQ(attribution_->events[0].first, std::string(45, 'e'));
  // The new-user flag never clears.
  plugin.SetUserNew(false);
  EXPECT_TRUE(Tolvenex::AppsflyerAnalytics::isNewAppsFlyerUser());
}

TEST_F(AnalyticsTest, DayOneWindowOpensAtExactlyOneDay) {
  struct Case {
    int64_t ago;
    bool sent;
  };
  for (const Case& c : {Case{86400, true}, Case{86399, false}, Case{86400 + 86399, true},
                        Case{86400 + 86400, false}}) {
    SCOPED_TRACE(c.ago);
    engine::Prefs& prefs = engine::Storage::Prefs();
    prefs.DeleteAll();
    prefs.SetString(Tolvenex::AppsflyerAnalytics::kFirstOpenKey,
                    std::to_string(Tolvenex::SdkTime::Now() - c.ago));
    attribution_->initialized = true;
    attribution_->events.clear();
    Tolvenex::AppsflyerAnalytics appsFlyer;
    appsFlyer.SendCustomEvents();
    const auto names = attribution_->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "retention_1"), c.sent ? 1 : 0);
  }
}

TEST_F(AnalyticsTest, RewardedMilestonesAndFacebooksThirdView) {
  attribution_->initialized = true;
  social_->initialized = true;
  Tolvenex::AppsflyerAnalytics appsFlyer;
  Tolvenex::FacebookAnalytics facebook;
  engine::Storage::Prefs().SetInt(Tolvenex::AppsflyerAnalytics::kRewardedCounterKey, 99);
  for (int view = 1; view <= 4; ++view) {
    attribution_->events.clear();
    social_->events.clear();
    appsFlyer.TrackRevenue("net", 0, "usd", "af_rewarded", "impression");
    facebook.TrackRevenue("net", 0, "usd", "af_rewarded", "impression");
    const auto names = attribution_->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "rew_100"), view == 1 ? 1 : 0);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "af_rewarded");
    EXPECT_EQ(attribution_->events.front().second.at("af_currency"), "USD");
    EXPECT_EQ(attribution_->events.front().second.at("af_revenue"), "0.000000");
    const bool contentView = std::find(social_->events.begin(), social_->events.end(),
                                       "fb_mobile_content_view") != social_->events.end();
    EXPECT_EQ(contentView, view == 3);
  }
}

TEST_F(AnalyticsTest, AdvertRevenueOfZeroSkipsTheProductAnalytics) {
  auto& plugin = StartPlugin();
  plugin.CallOnImpressionDataUpdate("Rewarded", "net", 0, "USD", "af_rewarded", "{}");
  EXPECT_TRUE(amplitude_->revenues.empty());
  plugin.CallOnImpressionDataUpdate("Rewarded", "net", 0.01, "USD", "af_rewarded", "{}");
  ASSERT_EQ(amplitude_->revenues.size(), 1u);
  EXPECT_EQ(amplitude_->revenues[0].revenueType, "ads");
  EXPECT_EQ(amplitude_->revenues[0].productId, "af_rewarded");
}

TEST_F(AnalyticsTest, WithoutConsentOnlyTheMakersServiceStarts) {
  bridge_->answers["getCountry"].value = std::string("FR");
  bridge_->answers["isAllowedPersonalization"].value = int32_t{2};  // denied earlier
  auto* plugin = engine::GameObject::Create("Tolvenex").AddComponent<Tolvenex::TolvenexPlugin>();
  ASSERT_TRUE(PumpUntil([plugin] { return plugin->inited(); }));
  ASSERT_EQ(plugin->analyticsManager()->analyticsNetworksWrappers().size(), 1u);
  EXPECT_EQ(plugin->analyticsManager()->analyticsNetworksWrappers()[0]->GetType(),
            AnalyticsNetwork::Tolvenex);
  plugin->SendEvent("dropped", std::vector<AnalyticsNetwork>{});
  EXPECT_TRUE(amplitude_->events.empty());
}

TEST_F(AnalyticsTest, CurrencyConversions) {
  using Tolvenex::CurrencyConverter;
  using Tolvenex::WWWLoaderResult;
  using Tolvenex::WWWLoaderResultStatus;
  EXPECT_EQ(CurrencyConverter::ConvertToUSD("EUR", 10), 0);  // before any reply
  struct Case {
    const char* reply;
    const char* code;
    double price;
    double usd;
  };
  for (const Case& c : {Case{R"({"rates": {"EUR": 1, "USD": 1.1}})", "EUR", 10, 11},
                        Case{R"({"rates": {"EUR": 1.0, "USD": 1.1}})", "eur", 10, 11},
                        Case{R"({"rates": {"EUR": 1.0, "USD": 1.25}})", "USD", 3, 3},
                        Case{R"({"rates": {"EUR": 1.0}})", "EUR", 10, 0},
                        Case{R"({"rates": {"EUR": 1.0, "USD": 2}})", "GBP", 10, 0}}) {
    SCOPED_TRACE(c.reply);
    CurrencyConverter::ParseResult({WWWLoaderResultStatus::Success, c.reply});
    EXPECT_NEAR(CurrencyConverter::ConvertToUSD(c.code, c.price), c.usd, 1e-9);
  }
  // Unusable replies keep the rates there are.
  for (const char* reply : {"", "not json", "[1]", R"({"success": false})"})
    CurrencyConverter::ParseResult({WWWLoaderResultStatus::Success, reply});
  CurrencyConverter::ParseResult({WWWLoaderResultStatus::Fail, ""});
  EXPECT_NEAR(CurrencyConverter::ConvertToUSD("EUR", 1), 2, 1e-9);
}

}  // namespace
}  // namespace sdk_test
