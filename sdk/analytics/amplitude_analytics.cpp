#include "sdk/analytics/amplitude_analytics.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/json_utility.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "engine/platform/product_analytics_client.h"
#include "sdk/analytics/sdk_time.h"
#include "sdk/tools/currency_converter.h"
#include "sdk/tools/per_engine.h"
#include "sdk/tools/token_information.h"

namespace Tolvenex {

namespace {

struct ImpressionParameters {
  std::optional<Properties> value;
};

engine::ProductAnalyticsClient* Client() {
  return engine::ProductAnalyticsClient::Current();
}

}  // namespace

AmplitudeAnalytics::AmplitudeAnalytics() {
  const std::string stored = engine::Storage::Prefs().GetString(kPackKey);
  if (auto pack = engine::JsonUtility::FromJson<ImpressionRevenuePack>(stored))
    impressionRevenuePack_ = *pack;
  engine::Log::Info("ImpressionRevenuePack: " +
                    engine::JsonUtility::ToJson(impressionRevenuePack_));
}

std::optional<Properties>& AmplitudeAnalytics::impressionEventDataParameters() {
  return PerEngine<ImpressionParameters>().value;
}

void AmplitudeAnalytics::Init(bool allowPersonalized, bool) {
  const std::string key = TokenInformation::GetTokenByName(TokenType::Amplitude);
  const std::string platformKey = TokenInformation::GetTokenByName(TokenType::Amplitude_platform);
  if (key.empty() && platformKey.empty()) {
    engine::Log::Error("Amplitude has no api key");
    return;
  }
  engine::ProductAnalyticsClient* client = Client();
  if (!client) return;  // no client on this platform: not started
  client->SetTrackSessionEvents(false);
  if (!client->Init(platformKey.empty() ? key : platformKey)) return;
  client->SetOptOut(!allowPersonalized);
  client->SetLogging(false);
  IncreaseSessionId();
  isInited_ = true;
}

void AmplitudeAnalytics::SetCollectDataAvailable(bool isAvailable) {
  if (auto* client = Client()) client->SetOptOut(!isAvailable);
}

void AmplitudeAnalytics::SetUserProperties(const Properties& dict) {
  if (auto* client = Client()) client->SetUserProperties(dict);
}

void AmplitudeAnalytics::SetUserProperty(const std::string& title, const PropertyValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return;
  if (auto* client = Client()) client->SetUserProperty(title, value);
}

void AmplitudeAnalytics::IncreaseSessionId() {
  engine::Prefs& prefs = engine::Storage::Prefs();
  const int32_t session = prefs.GetInt(kSessionIdKey) + 1;
  prefs.SetInt(kSessionIdKey, session);
  SetUserProperty("session_id", session);
}

int32_t AmplitudeAnalytics::DaysOfPlaying() {
  if (_daysOfPlaying >= 0) return _daysOfPlaying;
  engine::Prefs& prefs = engine::Storage::Prefs();
  const auto firstOpen = SdkTime::Parse(prefs.GetString(kOpenSentKey));
  if (firstOpen && *firstOpen > 0) {
    // The division is in single precision, as the days were always computed.
    const float days = static_cast<float>(SdkTime::Now() - *firstOpen) / 86400.0f;
    _daysOfPlaying = static_cast<int32_t>(std::floor(days));
  } else {
    prefs.SetString(kOpenSentKey, SdkTime::NowText());
    _daysOfPlaying = 0;
  }
  return _daysOfPlaying;
}

void AmplitudeAnalytics::SetPlayingDays() {
  SetUserProperty("playing_days", DaysOfPlaying());
}

void AmplitudeAnalytics::SendEvent(const std::string& p1) {
  SetPlayingDays();
  if (auto* client = Client()) client->LogEvent(p1);
}

void AmplitudeAnalytics::SendEvent(const std::string& p1, const Properties& properties) {
  SetPlayingDays();
  if (auto* client = Client()) client->LogEvent(p1, properties);
}

void AmplitudeAnalytics::SendTexts(const std::string& p1, const std::vector<std::string>& params) {
  SetPlayingDays();
  Properties properties;
  for (size_t i = 0; i < params.size(); ++i)
    properties.Set("parameter " + std::to_string(i + 1), params[i]);
  if (auto* client = Client()) client->LogEvent(p1, properties);
}

void AmplitudeAnalytics::TrackRevenue(const std::string&, double revenue, const std::string&,
                                      const std::string& title, const std::string&) {
  if (revenue <= 0) return;
  std::optional<Properties>& extra = impressionEventDataParameters();
  engine::ProductAnalyticsRevenue entry;
  entry.properties = extra ? *extra : Properties();
  entry.properties.Set("$revenue", revenue);
  entry.properties.Set("revenue_count", 1);
  entry.productId = title;
  entry.quantity = 1;
  entry.price = revenue;
  entry.revenueType = "ads";
  if (auto* client = Client()) client->LogRevenue(entry);
  extra.reset();
}

void AmplitudeAnalytics::TrackPurchase(const std::string& productId,
                                       const std::string& currencyCode, double unitPrice,
                                       const std::string& receipt, const std::string& signature) {
  SetPlayingDays();
  // The store keeps 30 %: in single precision, as the share was always written.
  const double price = unitPrice * static_cast<double>(0.7f);
  const double amount = CurrencyConverter::ConvertToUSD(currencyCode, price);
  engine::ProductAnalyticsRevenue entry;
  entry.productId = productId;
  entry.quantity = 1;
  entry.price = amount;
  entry.receipt = receipt;
  entry.signature = signature;
  std::optional<Properties>& extra = impressionEventDataParameters();
  if (extra) {
    entry.revenueType = "inapp";
    entry.properties = *extra;
    extra.reset();
  }
  if (auto* client = Client()) client->LogRevenue(entry);
  engine::Log::Info("Purchase: " + productId + ", price is USD" +
                    engine::AnalyticsValueText(amount));
}

void AmplitudeAnalytics::TrackPurchase(const PurchasedProduct& product) {
  // A receipt without the nested payload is dropped silently, as it always was.
  const nlohmann::json receipt = nlohmann::json::parse(product.receipt, nullptr, false);
  if (!receipt.is_object()) return;
  auto payloadText = receipt.find("Payload");
  if (payloadText == receipt.end() || !payloadText->is_string()) return;
  const nlohmann::json payload =
      nlohmann::json::parse(payloadText->get<std::string>(), nullptr, false);
  if (!payload.is_object()) return;
  auto json = payload.find("json");
  auto signature = payload.find("signature");
  if (json == payload.end() || signature == payload.end() || !json->is_string() ||
      !signature->is_string())
    return;
  TrackPurchase(product.id, product.isoCurrencyCode, product.localizedPrice,
                json->get<std::string>(), signature->get<std::string>());
}

}  // namespace Tolvenex
