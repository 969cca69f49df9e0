#include "services/ads/ads_wrapper.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "foundation/sync_time.h"
#include "gameplay/income/income_controller.h"
#include "services/analytics/analytics.h"
#include "services/sdk_facade.h"

ENGINE_REGISTER_TYPE(Utils::AdsWrapper, "Utils.AdsWrapper")

namespace Utils {

namespace {
void StartOfflineIgnoreCooldown() {
  if (Gameplay::IncomeController::IsInstanced())
    Gameplay::IncomeController::Instance()->StartOfflineIgnoreCooldown();
}
}  // namespace

void AdsWrapper::ResetInterstitialAllowTime() {
  interstitialAllowTime_ = engine::Time::unscaledTime() + cooldownDuration;
}

bool AdsWrapper::IsInterstitialAllowed() const {
  return interstitialAllowTime_ < engine::Time::unscaledTime() && isInterstitialAllowed_ &&
         Services::Sdk().IsInterstitialLoaded();
}

bool AdsWrapper::IsRewardedVideoAvailable() const {
  return Services::Sdk().IsRewardedVideoLoaded();
}

int32_t AdsWrapper::RewardedVideoImpressionTime() {
  return engine::Storage::Prefs().GetInt(keyRewardedVideoImpressionTime, 0);
}

void AdsWrapper::SetRewardedVideoImpressionTime(int32_t value) {
  engine::Storage::Prefs().SetInt(keyRewardedVideoImpressionTime, value);
}

int32_t AdsWrapper::RewardedVideoStarveDuration() {
  return static_cast<int32_t>(std::floor(Common::SyncTime::DeviceTime())) -
         RewardedVideoImpressionTime();
}

void AdsWrapper::ShowInterstitial() {
  if (!IsInterstitialAllowed()) {
    engine::Log::Info(
        "AdsWrapper: Showing interstitial Declined. Reason: "
        "cooldown in proccess");
    return;
  }
  StartOfflineIgnoreCooldown();
  Services::Sdk().ShowInterstitial();
  ResetInterstitialAllowTime();
}

void AdsWrapper::ShowRewardedVideo(const std::string& place, std::function<void()> onSuccess,
                                   std::function<void()> onFail) {
  Tolvenex::ITolvenex& facade = Services::Sdk();
  if (facade.IsRewardedVideoLoaded() && Common::SyncTime::IsSynced()) {
    StartOfflineIgnoreCooldown();
    Analytics::LogAdsRequested(place);
    const engine::Ref<AdsWrapper> self(this);
    facade.ShowRewardedVideoAd(
        [self, place, onSuccess = std::move(onSuccess)] {
          if (AdsWrapper* wrapper = self.Get()) wrapper->RewardedCompleted(place, onSuccess);
        },
        std::move(onFail));
    return;
  }
  if (ShowMessage)
    ShowMessage(std::string(unavailableMessage));
  else
    engine::Log::Info("AdsWrapper: " + std::string(unavailableMessage));
}

void AdsWrapper::RewardedCompleted(const std::string& place,
                                   const std::function<void()>& onSuccess) {
  Analytics::LogAdsRewardedSuccess();
  Analytics::IncAdsFor(place);
  SetRewardedVideoImpressionTime(static_cast<int32_t>(std::floor(Common::SyncTime::DeviceTime())));
  ResetInterstitialAllowTime();
  if (onSuccess) onSuccess();
  OnRewardedVideoSuccess.Invoke();
}

}  // namespace Utils
