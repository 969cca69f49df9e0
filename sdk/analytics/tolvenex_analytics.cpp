#include "sdk/analytics/tolvenex_analytics.h"

#include "engine/core/scene_manager.h"
#include "sdk/tolvenex_ads.h"

namespace Tolvenex {

void TolvenexAnalytics::Init(bool allowPersonalized, bool) {
  if (!searched_) {
    searched_ = true;
    if (engine::Engine* running = engine::Engine::Current())
      bridge_ = engine::Ref<TolvenexAds>(running->scenes().FindObjectOfType<TolvenexAds>());
  }
  if (TolvenexAds* bridge = bridge_.Get()) bridge->Init(allowPersonalized);
}

void TolvenexAnalytics::SendEvent(const std::string& p1) {
  TolvenexAds::SendEvent({p1});
}

void TolvenexAnalytics::SendEvent(const std::string& p1, const Properties& properties) {
  std::string text;
  for (const auto& [key, value] : properties)
    text += key + ": " + engine::AnalyticsValueText(value) + "; ";
  SendTexts(p1, {text});
}

void TolvenexAnalytics::SendTexts(const std::string& p1, const std::vector<std::string>& params) {
  std::vector<std::string> texts = {p1};
  texts.insert(texts.end(), params.begin(), params.end());
  TolvenexAds::SendEvent(texts);
}

}  // namespace Tolvenex
