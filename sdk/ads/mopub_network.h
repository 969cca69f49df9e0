// MopubNetwork: the adapter of the advert-mediation service. It starts the service's client
// once (from the interstitial side), keeps one interstitial and one rewarded advert loaded,
// retries failed loads after 30 seconds and forwards impression revenue to the facade.
//
// The client reports from its own threads: its events are only handed to the main thread here,
// where every flag, load and callback runs (in the next frame's routine phase).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/ad_mediation_client.h"
#include "sdk/ads/network_singleton.h"

namespace Tolvenex {

class MopubNetwork final : public NetworkSingletonWithImpressionLevel,
                           public INetworkInterstitial,
                           public INetworkRewarded,
                           private engine::AdMediationListener {
 public:
  MopubNetwork();
  ~MopubNetwork() override;

  void OnInitInterstitial() override;
  void OnBeginLoadInterstitial() override;
  bool IsInterstitialReady() override { return isInterstitialLoaded; }
  void ShowInterstitial() override;
  void OnInitRewarded(std::function<void()> onComplete, std::function<void()> onClose) override;
  void OnBeginLoadRewarded() override;
  bool IsRewardedReady() override { return isRewardedLoaded; }
  void ShowRewarded() override;

  void LoadInterstitial();
  void LoadInterstitialIfNotLoaded();
  void LoadRewarded();
  void LoadRewardedIfNotLoaded();

  bool isInterstitialEnabled = false, isRewardedEnabled = false;
  bool isInterstitialLoaded = false, isRewardedLoaded = false;
  bool isInterstitialLoading = false, isRewardedLoading = false;
  std::string interstitialAdUnit, rewardedAdUnit;
  int32_t lastTimeAdShown = 0;
  std::optional<std::string> lastBannerShownType;
  bool isInited = false;

 protected:
  INetworkInterstitial* AsInterstitial() override { return this; }
  INetworkRewarded* AsRewarded() override { return this; }

 private:
  void Init(const std::string& adUnitToInit);
  void InitMopub(const engine::AdMediationConfiguration& configuration);
  void SetImpressionData(const std::string& adUnitId, const engine::AdImpressionData& data);
  /// Runs `call` on the main thread; safe from any thread, dropped once this adapter is gone.
  void OnMainThread(std::function<void()> call);

  // The client's events, on its threads.
  void OnSdkInitialized(const std::string& adUnitId) override;
  void OnConsentDialogLoaded() override;
  void OnConsentDialogDismissed() override;
  void OnInterstitialLoaded(const std::string& adUnitId) override;
  void OnInterstitialFailed(const std::string& adUnitId, const std::string& error) override;
  void OnInterstitialExpired(const std::string& adUnitId) override;
  void OnInterstitialDismissed(const std::string& adUnitId) override;
  void OnRewardedLoaded(const std::string& adUnitId) override;
  void OnRewardedFailed(const std::string& adUnitId, const std::string& error) override;
  void OnRewardedExpired(const std::string& adUnitId) override;
  void OnRewardedClosed(const std::string& adUnitId) override;
  void OnRewardedReceivedReward(const std::string& adUnitId, const std::string& label,
                                float amount) override;
  void OnImpressionTracked(const std::string& adUnitId,
                           const engine::AdImpressionData& data) override;

  std::function<void()> onComplete, onClose;
  bool interstitialSubscribed_ = false, rewardedSubscribed_ = false;
  bool impressionsSubscribed_ = false;
  std::optional<engine::AdMediationConfiguration> pendingConfiguration_;
  /// Shared with the calls posted to the main thread: false once this adapter is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tolvenex
