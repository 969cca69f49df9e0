// AbstractAdsManager and AdsManager: the SDK's advert manager, made once consent is settled and
// an interstitial unit is configured. It keeps the minimal delay between interstitials and owns
// the two wrappers over the advert queues; OnUpdate (every frame, from the SDK object) runs the
// queued rewarded-advert callbacks.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/ref.h"
#include "sdk/ads/tolvenex_interstitial_wrapper.h"
#include "sdk/ads/tolvenex_rewarded_wrapper.h"

namespace Tolvenex {

class TolvenexAds;

enum class AdsState : int32_t {
  None = 0,
  Inited = 1,
  Initializing = 2,
  Failed = 3,
  Loading = 4,
  Ready = 5,
  Expired = 6
};

class AbstractAdsManager {
 public:
  virtual ~AbstractAdsManager() = default;
  virtual bool IsInterstitialLoadedMethod() = 0;
  virtual bool IsRewardedVideoLoadedMethod() = 0;
  virtual bool IsRewardedVideoShowingMethod() = 0;
  virtual void DisableInterstitialAds() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewarded(std::function<void()> onComplete, std::function<void()> onClose) = 0;
  virtual void OnUpdate() = 0;

  AdsState adsState = AdsState::None;
};

class AdsManager final : public AbstractAdsManager {
 public:
  AdsManager(float InterstitialMinimalDelay, int32_t NativeMinimalShowRate);

  bool IsInterstitialLoadedMethod() override;
  bool IsRewardedVideoLoadedMethod() override;
  bool IsRewardedVideoShowingMethod() override;
  void DisableInterstitialAds() override { _interstitial.reset(); }
  void ShowInterstitial() override;
  void ShowRewarded(std::function<void()> onComplete, std::function<void()> onClose) override;
  void OnUpdate() override;

  /// The delay has passed (or no interstitial showed yet).
  bool CheckInterstitialDelay() const;
  void SetInterstitialShownTime();

 private:
  float _lastTimeInterstitialShown = 0;
  float InterstitialMinimalDelay;
  int32_t NativeMinimalShowRate;
  std::unique_ptr<TolvenexInterstitialWrapper> _interstitial;
  std::unique_ptr<TolvenexRewardedWrapper> _rewarded;
  engine::Ref<TolvenexAds> _tolvenexAds;
};

/// The delay rule shared by the advert manager and the SDK object.
bool InterstitialDelayPassed(float lastShown, float minimalDelay);
float GameTime();

}  // namespace Tolvenex
