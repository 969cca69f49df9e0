// TolvenexPlugin: the SDK object of the first scene ("Scenes/Boot") and the facade's real
// implementation. On creation it becomes the single, persistent SDK object and asks for privacy
// consent; once consent is settled it starts adverts (only with an interstitial unit) and the
// analytics services, waits up to 5 seconds for the social client and loads the next scene of
// the build. Every frame it lets the advert manager run queued advert callbacks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/i_tolvenex.h"

namespace Tolvenex {

class TolvenexAds;

class TolvenexPlugin : public engine::Behaviour, public ITolvenex {
  ENGINE_TYPE(TolvenexPlugin, engine::Behaviour)
 public:
  /// Format, network name, revenue, currency, title, full JSON.
  engine::TypedEvent<std::string, std::string, double, std::string, std::string, std::string>
      OnImpressionTrackedEvent;
  engine::TypedEvent<> OnGdprDialogClosed;
  engine::TypedEvent<> OnUpdateEvent;

  float InterstitialMinimalDelay = 30;
  int32_t NativeMinimalShowRate = 20;

  template <class V>
  void Fields(V& v) {
    v("InterstitialMinimalDelay", InterstitialMinimalDelay);
    v("NativeMinimalShowRate", NativeMinimalShowRate);
  }

  // ITolvenex
  bool IsInterstitialLoaded() const override;
  bool IsRewardedVideoLoaded() const override;
  void SetUserNew(bool isNewUser) override;
  void ShowInterstitial() override;
  void ShowRewardedVideoAd(std::function<void()> onWatchCompleted,
                           std::function<void()> onClose) override;
  void ExecuteWithDelay(float delay, std::function<void()> callback) override;
  void SetUserProperties(const PropertyPairs& args) override;
  void SetUserProperty(const std::string& title, const PropertyValue& value) override;
  void SendEvent(const std::string& name, const Properties& dict,
                 const std::vector<AnalyticsNetwork>& targetNetworks) override;
  void SendEvent(const std::string& p1, AnalyticsNetwork targetNetwork) override;
  void SendEvent(const std::string& p1,
                 const std::vector<AnalyticsNetwork>& targetNetworks) override;
  void SendEventPurchaseReceived(const PurchasedProduct& product) override;
  void ImpressionLevelTrackPurchase(const PurchasedProduct& product) override;
  void CallOnImpressionDataUpdate(const std::string& AdUnitFormat, const std::string& networkName,
                                  double revenue, const std::string& currency,
                                  const std::string& title, const std::string& fullJson) override;
  std::optional<std::string> GetReferrer() override;

  // The rest of the SDK object's operations (the game uses none of them).
  void ResetConsent();
  bool IsRewardedVideoShowing() const;
  void DisableAds();
  void SetCustomerUserID(const std::string& id, AnalyticsNetwork targetNetwork);
  void IncreaseSessionId();
  void SendEvent(const std::string& name, const Properties& dict, AnalyticsNetwork targetNetwork);
  std::optional<std::string> GetUserIds();
  bool CheckInterstitialDelay() const;
  void SetInterstitialShownTime();

  /// The live SDK object, if any.
  static TolvenexPlugin* instance();
  bool inited() const { return _inited; }
  AbstractAdsManager* adsManager() const { return _adsManager.get(); }
  AnalyticsManager* analyticsManager() const { return _analyticsManager.Get(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PreInit();
  void InitAndLoadNextScene();
  void Init(std::function<void()> onInited);
  void InitAfterQueueLoaded();
  void InitAnalytics();
  void LoadSceneOnInited();
  engine::Routine WaitForSocialClient(std::function<void()> onInited);
  engine::Routine Delayed(float delay, std::function<void()> callback);

  engine::Ref<TolvenexAds> _tolvenexAds;
  engine::Ref<AnalyticsManager> _analyticsManager;
  std::unique_ptr<AbstractAdsManager> _adsManager;
  bool _inited = false;
  bool _preInited = false;
  float _lastTimeInterstitialShown = 0;
  engine::ListenerToken gdprClosedToken_;
};

}  // namespace Tolvenex
