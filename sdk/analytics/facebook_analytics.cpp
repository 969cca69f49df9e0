#include "sdk/analytics/facebook_analytics.h"

#include "engine/core/ref.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "engine/platform/social_client.h"
#include "sdk/analytics/day_one_window.h"
#include "sdk/tolvenex_locator.h"
#include "sdk/tools/token_information.h"
#include "sdk/tools/tolvenex_custom_id.h"

namespace Tolvenex {

void FacebookAnalytics::Init(bool allowPersonalized, bool) {
  allowPers = allowPersonalized;
  engine::SocialClient* client = engine::SocialClient::Current();
  if (client && client->IsInitialized()) {
    client->ActivateApp();
    return;
  }
  std::string appId = TolvenexCustomID::Instance().facebookKey();
  if (appId.empty()) appId = TokenInformation::GetTokenByName(TokenType::Facebook_app_id);
  if (appId.empty()) {
    engine::Log::Error("Wrong Facebook app id!");
    return;
  }
  isInited_ = true;
  if (!client) return;
  client->Init(appId, "en_US", [this] {
    engine::SocialClient* social = engine::SocialClient::Current();
    if (!social || !social->IsInitialized()) {
      engine::Log::Error("Failed to Initialize the Facebook SDK");
      return;
    }
    engine::Log::Info("Facebook SDK Initialized");
    social->ActivateApp();
    TolvenexLocator::getPlugin().ExecuteWithDelay(1.0f, [this] { SendCustomEvents(); });
  });
}

void FacebookAnalytics::SendCustomEvents() {
  if (TakeDayOneEvent(kFirstOpenKey, kRetentionKey)) SendEvent("fb_mobile_complete_registration");
}

void FacebookAnalytics::Log(const std::string& name, const Properties& parameters) {
  engine::SocialClient* client = engine::SocialClient::Current();
  if (!client || !client->LogAppEvent(name, 0.0f, parameters))
    engine::Log::Warning("FB is not initialized!");
}

void FacebookAnalytics::SendEvent(const std::string& p1) {
  Log(p1, {});
}

void FacebookAnalytics::SendEvent(const std::string& p1, const Properties& properties) {
  Log(p1, properties);
}

void FacebookAnalytics::SendTexts(const std::string& p1, const std::vector<std::string>& params) {
  Properties parameters;
  if (params.size() == 1) {
    parameters.Set("value", params[0]);
  } else {
    for (size_t i = 0; i < params.size(); ++i)
      parameters.Set("param" + std::to_string(i + 1), params[i]);
  }
  Log(p1, parameters);
}

void FacebookAnalytics::TrackRevenue(const std::string&, double revenue,
                                     const std::string& currency, const std::string& title,
                                     const std::string&) {
  if (title == "af_rewarded") SendRewardedShown();
  engine::SocialClient* client = engine::SocialClient::Current();
  if (!client || !client->LogPurchase(revenue, currency, {{"ad_type", title}}))
    engine::Log::Warning("FB is not initialized!");
}

void FacebookAnalytics::SendRewardedShown() {
  engine::Prefs& prefs = engine::Storage::Prefs();
  const int32_t count = prefs.GetInt(kRewardedCounterKey) + 1;
  prefs.SetInt(kRewardedCounterKey, count);
  if (count == 3) SendEvent("fb_mobile_content_view");
  if (count == 10) SendEvent("fb_mobile_tutorial_completion");
}

}  // namespace Tolvenex
