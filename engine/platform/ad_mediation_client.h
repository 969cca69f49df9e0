// AdMediationClient: the advert-mediation service's client: started once with a configuration,
// it loads and shows interstitial and rewarded adverts per advert unit and reports what happens
// through its listener. Like the real service's client it reports from its own threads: a
// listener must only hand the events over to the main thread. Requests and shows may be called
// from the main thread only.
//
// One client per engine (InstalledClient), installed by the app.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/installed_client.h"

namespace engine {

struct AdMediatedNetwork {
  std::string name;
  std::map<std::string, std::string> settings;
};

struct AdMediationConfiguration {
  std::string adUnitId;
  std::vector<AdMediatedNetwork> mediatedNetworks;
  std::string logLevel = "Info";
  bool allowLegitimateInterest = false;
};

/// One impression as the service describes it.
struct AdImpressionData {
  std::string adUnitId;
  std::string adUnitFormat;
  std::string networkName;
  std::string currency;
  std::optional<double> publisherRevenue;  ///< Absent when the network reported none.
  std::string fullJson;
};

class AdMediationListener {
 public:
  virtual ~AdMediationListener() = default;
  virtual void OnSdkInitialized(const std::string& adUnitId) = 0;
  virtual void OnConsentDialogLoaded() = 0;
  virtual void OnConsentDialogDismissed() = 0;
  virtual void OnInterstitialLoaded(const std::string& adUnitId) = 0;
  virtual void OnInterstitialFailed(const std::string& adUnitId, const std::string& error) = 0;
  virtual void OnInterstitialExpired(const std::string& adUnitId) = 0;
  virtual void OnInterstitialDismissed(const std::string& adUnitId) = 0;
  virtual void OnRewardedLoaded(const std::string& adUnitId) = 0;
  virtual void OnRewardedFailed(const std::string& adUnitId, const std::string& error) = 0;
  virtual void OnRewardedExpired(const std::string& adUnitId) = 0;
  virtual void OnRewardedClosed(const std::string& adUnitId) = 0;
  virtual void OnRewardedReceivedReward(const std::string& adUnitId, const std::string& label,
                                        float amount) = 0;
  virtual void OnImpressionTracked(const std::string& adUnitId, const AdImpressionData& data) = 0;
};

class AdMediationClient : public InstalledClient<AdMediationClient> {
 public:
  virtual ~AdMediationClient() = default;

  /// The listener events go to; null stops them. Waits for an event being delivered to end, so
  /// that a listener can unregister itself before it goes away.
  void SetListener(AdMediationListener* listener) {
    std::lock_guard lock(listenerMutex_);
    listener_ = listener;
  }

  virtual void InitializeSdk(const AdMediationConfiguration& configuration) = 0;
  virtual bool IsSdkInitialized() const = 0;
  /// The service's own consent question.
  virtual bool ShouldShowConsentDialog() const = 0;
  virtual void LoadConsentDialog() = 0;
  virtual void ShowConsentDialog() = 0;
  virtual void RequestInterstitialAd(const std::string& adUnitId) = 0;
  virtual void ShowInterstitialAd(const std::string& adUnitId) = 0;
  virtual void RequestRewardedVideo(const std::string& adUnitId) = 0;
  virtual void ShowRewardedVideo(const std::string& adUnitId) = 0;

 protected:
  /// Calls `deliver` with the listener, when there is one, under the listener's lock.
  template <class F>
  void Notify(F&& deliver) {
    std::lock_guard lock(listenerMutex_);
    if (listener_) deliver(*listener_);
  }

 private:
  std::mutex listenerMutex_;
  AdMediationListener* listener_ = nullptr;
};

}  // namespace engine
