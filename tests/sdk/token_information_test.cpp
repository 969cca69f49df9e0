#include "sdk/tools/token_information.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/resources.h"
#include "sdk/tools/settings_sdk.h"
#include "sdk/tools/tolvenex_custom_id.h"
#include "sdk/tools/tolvenex_id_settings.h"
#include "tests/support/engine_fixture.h"

namespace {

using Tolvenex::TokenInformation;
using Tolvenex::TokenType;

class TokenStoreTest : public testing_support::EngineFixture {
 protected:
  void UseTokens(std::string json) {
    auto settings = std::make_unique<Tolvenex::TolvenexIDSettings>();
    settings->JsonString = std::move(json);
    Engine().resources().Add("TolvenexIDSettings", std::move(settings));
  }
};

TEST_F(TokenStoreTest, LooksUpGooglePlayFirstThenParamsTrimmedAsText) {
  UseTokens(R"({
    "params": {"mopub_interstitial": "shared-unit", "mopub_rewarded": " rew-unit \n",
               "amplitude": 12345, "tenjin": null},
    "platforms": [
      {"bundle": "com.x", "platform": "appstore", "params": {"mopub_interstitial": "ios"}},
      {"bundle": " com.x ", "platform": " google_play ", "params": {"mopub_interstitial": "gp"}},
      {"platform": "google_play", "params": {"mopub_interstitial": "second-gp"}}]})");
  EXPECT_EQ(TokenInformation::GetTokenByName(TokenType::Mopub_interstitial), "gp");
  EXPECT_EQ(TokenInformation::GetTokenByName("Mopub_Rewarded"), "rew-unit");
  EXPECT_EQ(TokenInformation::GetTokenByName(TokenType::Amplitude), "12345");
  EXPECT_EQ(TokenInformation::GetTokenByName(TokenType::Tenjin), "");
  EXPECT_EQ(TokenInformation::GetTokenByName("missing"), "");
  ASSERT_NE(TokenInformation::GetBundleData(), nullptr);
  EXPECT_EQ(TokenInformation::GetBundleData()->Bundle, "com.x");
}

TEST_F(TokenStoreTest, UnusableTextsGiveNoStoreAndEmptyTokens) {
  for (const char* json : {"", "[1,2]", "not json", R"({"error": "x", "params": {"a": "b"}})"}) {
    SCOPED_TRACE(json);
    TokenInformation::SetCurrentInstance(nullptr);
    Tolvenex::TolvenexIDSettings::Instance().JsonString = json;
    Tolvenex::TolvenexIDChecker::InitializeLocalTokenStorage();
    EXPECT_EQ(TokenInformation::CurrentInstance(), nullptr);
    EXPECT_EQ(TokenInformation::GetTokenByName("a"), "");
  }
  EXPECT_TRUE(log_.Has(engine::LogLevel::Error,
                       "Local Token values could not be deserialized. Ad values can't be "
                       "initialized"));
}

TEST_F(TokenStoreTest, NeverLogsTheTokenText) {
  UseTokens(R"({"params": {"amplitude": "secret-key-123"}})");
  EXPECT_EQ(TokenInformation::GetTokenByName("amplitude"), "secret-key-123");
  for (const auto& line : log_.Lines())
    EXPECT_EQ(line.text.find("secret-key-123"), std::string::npos);
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Info, "TolvenexIDSettings SetJSON: 43 characters"));
}

TEST_F(TokenStoreTest, MissingSettingsAssetIsCreatedEmpty) {
  // The game's content holds one; an engine on an empty content root has none.
  ResetEngine(testing::TempDir() + "/no-content");
  EXPECT_EQ(Tolvenex::TolvenexIDSettings::Instance().JsonString, "");
  EXPECT_TRUE(log_.Has(engine::LogLevel::Info, "TolvenexIDSettings CreateNewInstance"));
  EXPECT_EQ(Tolvenex::TolvenexCustomID::Instance().appsFlyerKey(), "");
  EXPECT_EQ(Tolvenex::TolvenexCustomID::Instance().PackRevenueForAmplitude(), 1);
}

TEST_F(TokenStoreTest, CustomIdsReadTextsAndWholeNumbersAndIgnoreNonObjects) {
  Tolvenex::TolvenexCustomID& ids = Tolvenex::TolvenexCustomID::CreateNewInstance();
  ids.SetJSON(
      R"({"Facebook": "fb-id", "AppsFlyer": "", "MinLimitToPackRevenueForAmplitude": "7"})");
  EXPECT_EQ(ids.facebookKey(), "fb-id");
  EXPECT_EQ(ids.appsFlyerKey(), "");
  EXPECT_EQ(ids.appsFlyerKeyDev(), "");
  EXPECT_EQ(ids.MinLimitToPackRevenueForAmplitude(), 7);
  EXPECT_EQ(ids.PackRevenueForAmplitude(), 1);
  ids.SetJSON("[\"Facebook\"]");
  EXPECT_EQ(ids.facebookKey(), "");
  EXPECT_FALSE(log_.HasPart(engine::LogLevel::Info, "fb-id"));
}

TEST_F(TokenStoreTest, QueuesKeepOneAdvertNetworkButRepeatAnalytics) {
  using Tolvenex::SettingsSDK;
  SettingsSDK::AddToAdsNetworkQueue(SettingsSDK::AdTypes::Rewarded, Tolvenex::AdNetwork::Mopub);
  SettingsSDK::AddToAdsNetworkQueue(SettingsSDK::AdTypes::Rewarded, Tolvenex::AdNetwork::Mopub);
  EXPECT_EQ(SettingsSDK::GetAdsNetworksQueue(SettingsSDK::AdTypes::Rewarded)->size(), 1u);
  EXPECT_EQ(SettingsSDK::GetAdsNetworksQueue(static_cast<SettingsSDK::AdTypes>(7)), nullptr);
  SettingsSDK::AddToAnalyticsNetworkQueue(Tolvenex::AnalyticsNetwork::Amplitude);
  SettingsSDK::AddToAnalyticsNetworkQueue(Tolvenex::AnalyticsNetwork::Amplitude);
  EXPECT_EQ(SettingsSDK::GetAnalyticsNetworksQueue().size(), 2u);
  ASSERT_NE(SettingsSDK::GetAnalyticsToInitList(), nullptr);
  EXPECT_EQ(SettingsSDK::GetAnalyticsToInitList()->size(), 2u);
}

}  // namespace
