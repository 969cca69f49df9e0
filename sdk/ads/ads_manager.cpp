#include "sdk/ads/ads_manager.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "sdk/tolvenex_ads.h"
#include "sdk/tolvenex_plugin.h"
#include "sdk/tools/settings_sdk.h"

namespace Tolvenex {

float GameTime() {
  engine::Engine* running = engine::Engine::Current();
  return running ? static_cast<float>(running->time().time) : 0.0f;
}

bool InterstitialDelayPassed(float lastShown, float minimalDelay) {
  return lastShown < 0.5f || GameTime() - minimalDelay > lastShown;
}

AdsManager::AdsManager(float interstitialMinimalDelay, int32_t nativeMinimalShowRate)
    : InterstitialMinimalDelay(interstitialMinimalDelay),
      NativeMinimalShowRate(nativeMinimalShowRate) {
  if (engine::Engine* running = engine::Engine::Current())
    if (TolvenexPlugin* plugin = running->scenes().FindObjectOfType<TolvenexPlugin>()) {
      TolvenexAds* bridge = plugin->gameObject().GetComponent<TolvenexAds>();
      if (!bridge) bridge = plugin->gameObject().AddComponent<TolvenexAds>();
      _tolvenexAds = engine::Ref<TolvenexAds>(bridge);
    }
  _interstitial = std::make_unique<TolvenexInterstitialWrapper>(
      *SettingsSDK::GetAdsNetworksQueue(SettingsSDK::AdTypes::Interstitial));
  _interstitial->Load();
  _rewarded = std::make_unique<TolvenexRewardedWrapper>(
      *SettingsSDK::GetAdsNetworksQueue(SettingsSDK::AdTypes::Rewarded));
  _rewarded->Load();
}

bool AdsManager::IsInterstitialLoadedMethod() {
  return _interstitial && _interstitial->IsLoaded();
}

bool AdsManager::IsRewardedVideoLoadedMethod() {
  return _rewarded->IsLoaded();
}

bool AdsManager::IsRewardedVideoShowingMethod() {
  return _rewarded->IsShowing();
}

bool AdsManager::CheckInterstitialDelay() const {
  return InterstitialDelayPassed(_lastTimeInterstitialShown, InterstitialMinimalDelay);
}

void AdsManager::SetInterstitialShownTime() {
  _lastTimeInterstitialShown = GameTime();
}

void AdsManager::ShowInterstitial() {
  if (!CheckInterstitialDelay() || !_interstitial || !_interstitial->IsLoaded()) return;
  _interstitial->Show();
  SetInterstitialShownTime();
}

void AdsManager::ShowRewarded(std::function<void()> onComplete, std::function<void()> onClose) {
  if (_rewarded->IsLoaded()) _rewarded->Show(std::move(onComplete), std::move(onClose));
}

void AdsManager::OnUpdate() {
  _rewarded->OnUpdate();
}

}  // namespace Tolvenex
