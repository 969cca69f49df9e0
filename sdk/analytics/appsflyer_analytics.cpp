#include "sdk/analytics/appsflyer_analytics.h"

#include <algorithm>
#include <map>

#include "engine/application/application.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "engine/platform/attribution_client.h"
#include "foundation/localisation/number_format.h"
#include "foundation/localisation/unicode_text.h"
#include "sdk/analytics/day_one_window.h"
#include "sdk/tolvenex_locator.h"
#include "sdk/tools/token_information.h"
#include "sdk/tools/tolvenex_custom_id.h"
#include "sdk/tools/tolvenex_settings.h"

namespace Tolvenex {

bool AppsflyerAnalytics::isNewAppsFlyerUser() {
  return engine::Storage::Prefs().GetInt(kNewUserKey) == 1;
}

void AppsflyerAnalytics::SetIsNewAppsFlyerUser(bool value) {
  if (value) engine::Storage::Prefs().SetInt(kNewUserKey, 1);
}

void AppsflyerAnalytics::Init(bool, bool isNewUser) {
  TolvenexCustomID& ids = TolvenexCustomID::Instance();
  _key = ids.appsFlyerKey();
  if (_key.empty()) _key = TokenInformation::GetTokenByName(TokenType::AppsFlyer_key);
  _keyDev = ids.appsFlyerKeyDev();
  if (_keyDev.empty()) _keyDev = TokenInformation::GetTokenByName(TokenType::AppsFlyer_dev);
  if (_keyDev.empty()) _keyDev = TolvenexSettings::Instance().defaultAppsFlyerDevKey;
  if (_key.empty()) _key = engine::Application::Instance().Identifier();
  engine::AttributionClient* client = engine::AttributionClient::Current();
  if (_key.empty() || _keyDev.empty() || !client) return;
  client->SetIsDebug(false);
  if (!isNewUser) client->SetPreinstallAttribution("updated_users", "", "");
  isInited_ = client->Init(_keyDev, _key);
  TolvenexLocator::getPlugin().ExecuteWithDelay(1.0f, [this] { SendCustomEvents(); });
}

void AppsflyerAnalytics::SendCustomEvents() {
  Send("app_launch", {});
  if (TakeDayOneEvent(kFirstOpenKey, kRetentionKey)) Send("retention_1", {});
}

bool AppsflyerAnalytics::CheckEventImplemented(const std::string& name) {
  static const std::vector<std::string> kOwn = [] {
    std::vector<std::string> own = {"app_launch", "first_open", "retention_1", "retention1"};
    for (int32_t tier : _tiers)
      own.push_back("rew_" + std::to_string(tier));
    return own;
  }();
  if (std::find(kOwn.begin(), kOwn.end(), name) == kOwn.end()) return true;
  engine::Log::Warning("Event " + name + " already implemented in AF analytics. Skip call.");
  return false;
}

std::string AppsflyerAnalytics::CheckEventLength(const std::string& name) {
  // Counted in UTF-16 units by the service; the names sent here are ASCII.
  return name.size() > kMaxEventLength ? name.substr(0, kMaxEventLength) : name;
}

void AppsflyerAnalytics::Send(const std::string& name,
                              const std::map<std::string, std::string>& values) {
  engine::AttributionClient* client = engine::AttributionClient::Current();
  if (!client || !client->SendEvent(name, values)) engine::Log::Warning("AF is not initialized!");
}

void AppsflyerAnalytics::SendEvent(const std::string& p1) {
  if (!CheckEventImplemented(p1)) return;
  Send(CheckEventLength(p1), {});
}

void AppsflyerAnalytics::SendEvent(const std::string& p1, const Properties& properties) {
  if (!CheckEventImplemented(p1)) return;
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : properties)
    values[key] = engine::AnalyticsValueText(value);
  Send(CheckEventLength(p1), values);
}

void AppsflyerAnalytics::SendTexts(const std::string& p1, const std::vector<std::string>& params) {
  if (params.size() == 2 && !isInited_) return;
  if (!CheckEventImplemented(p1)) return;
  std::map<std::string, std::string> values;
  if (params.size() == 1) {
    values["value"] = params[0];
  } else {
    for (size_t i = 0; i < params.size(); ++i)
      values["param" + std::to_string(i + 1)] = params[i];
  }
  Send(CheckEventLength(p1), values);
}

void AppsflyerAnalytics::SetCollectDataAvailable(bool isAvailable) {
  if (auto* client = engine::AttributionClient::Current())
    client->SetDisableDeviceTracking(!isAvailable);
}

void AppsflyerAnalytics::SetCustomerUserID(const std::string& id) {
  engine::AttributionClient* client = engine::AttributionClient::Current();
  if (!client || !client->SetCustomerUserId(id)) engine::Log::Warning("AF is not initialized!");
}

void AppsflyerAnalytics::TrackRevenue(const std::string& item, double revenue,
                                      const std::string& currency, const std::string& title,
                                      const std::string& category) {
  std::string amount;
  Common::NumberFormat::AppendFixed(amount, revenue, 6, engine::Culture::Invariant());
  Send(title, {{"af_content_id", item},
               {"af_content_type", category},
               {"af_revenue", amount},
               {"af_currency", Common::UnicodeText::ToUpper(currency)}});
  if (title == "af_rewarded") SendRewardedShown();
}

void AppsflyerAnalytics::SendRewardedShown() {
  engine::Prefs& prefs = engine::Storage::Prefs();
  const int32_t count = prefs.GetInt(kRewardedCounterKey) + 1;
  prefs.SetInt(kRewardedCounterKey, count);
  if (std::find(_tiers.begin(), _tiers.end(), count) != _tiers.end())
    Send("rew_" + std::to_string(count), {});
}

}  // namespace Tolvenex
