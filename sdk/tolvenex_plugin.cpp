#include "sdk/tolvenex_plugin.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/platform/social_client.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/appsflyer_analytics.h"
#include "sdk/tolvenex_ads.h"
#include "sdk/tolvenex_locator.h"
#include "sdk/tools/per_engine.h"
#include "sdk/tools/settings_sdk.h"
#include "sdk/tools/token_information.h"

namespace Tolvenex {

namespace {

struct Held {
  engine::Ref<TolvenexPlugin> instance;
};

std::string LowerName(AdNetwork network) {
  std::string name(AdNetworkName(network));
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

/// An empty list of services means the product-analytics service.
std::vector<AnalyticsNetwork> OrAmplitude(const std::vector<AnalyticsNetwork>& networks) {
  if (networks.empty()) return {AnalyticsNetwork::Amplitude};
  return networks;
}

}  // namespace

TolvenexPlugin* TolvenexPlugin::instance() {
  return PerEngine<Held>().instance.Get();
}

void TolvenexPlugin::Awake() {
  PreInit();
}

void TolvenexPlugin::PreInit() {
  Held& held = PerEngine<Held>();
  if (!held.instance) {
    held.instance = engine::Ref<TolvenexPlugin>(this);
  } else if (held.instance.Get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  if (_preInited) return;
  _preInited = true;
  if (engine::Engine* running = engine::Engine::Current())
    running->scenes().DontDestroyOnLoad(gameObject());
  AnalyticsManager* analytics = gameObject().GetComponent<AnalyticsManager>();
  if (!analytics) analytics = gameObject().AddComponent<AnalyticsManager>();
  _analyticsManager = engine::Ref<AnalyticsManager>(analytics);
  gdprClosedToken_ = OnGdprDialogClosed.AddListener(*this, [this] { InitAndLoadNextScene(); });
  TolvenexLocator::UserPrivacyData().Init([this] { OnGdprDialogClosed.Invoke(); }, 0);
}

void TolvenexPlugin::InitAndLoadNextScene() {
  Init([this] { LoadSceneOnInited(); });
  OnGdprDialogClosed.RemoveListener(gdprClosedToken_);
}

void TolvenexPlugin::Init(std::function<void()> onInited) {
  if (_inited) return;
  TolvenexAds* bridge = gameObject().GetComponent<TolvenexAds>();
  if (!bridge) bridge = gameObject().AddComponent<TolvenexAds>();
  _tolvenexAds = engine::Ref<TolvenexAds>(bridge);
  InitAfterQueueLoaded();
  InitAnalytics();
  StartCoroutine(WaitForSocialClient(std::move(onInited)));
}

void TolvenexPlugin::InitAfterQueueLoaded() {
  if (_inited) return;
  const std::string unit = TokenInformation::GetTokenByName(TokenType::Mopub_interstitial);
  if (unit.empty()) {
    engine::Log::Warning("<color=red>Init SDK without ADS!</color>");
  } else {
    engine::Log::Info("Init SDK with ADS!");
    struct Kind {
      SettingsSDK::AdTypes type;
      const std::vector<AdNetwork>* list;
      const char* suffix;
    };
    for (const Kind& kind :
         {Kind{SettingsSDK::AdTypes::Interstitial, SettingsSDK::GetInterstitialToInitList(),
               "_interstitial"},
          Kind{SettingsSDK::AdTypes::Rewarded, SettingsSDK::GetRewardedToInitList(), "_rewarded"},
          Kind{SettingsSDK::AdTypes::Banner, SettingsSDK::GetBannerToInitList(), "_banner"}}) {
      if (!kind.list) continue;
      for (AdNetwork network : *kind.list)
        if (!TokenInformation::GetTokenByName(LowerName(network) + kind.suffix).empty())
          SettingsSDK::AddToAdsNetworkQueue(kind.type, network);
    }
    _adsManager = std::make_unique<AdsManager>(InterstitialMinimalDelay, NativeMinimalShowRate);
  }
  _inited = true;
}

void TolvenexPlugin::InitAnalytics() {
  const bool allowPersonalized = TolvenexLocator::UserPrivacyData().canShowPersonalizedAds();
  if (const auto* list = SettingsSDK::GetAnalyticsToInitList())
    for (AnalyticsNetwork network : *list)
      if (allowPersonalized || network == AnalyticsNetwork::Tolvenex)
        SettingsSDK::AddToAnalyticsNetworkQueue(network);
  if (allowPersonalized) {
    SettingsSDK::AddToAnalyticsNetworkQueue(AnalyticsNetwork::Facebook);
    SettingsSDK::AddToAnalyticsNetworkQueue(AnalyticsNetwork::AppsFlyer);
  }
  if (AnalyticsManager* analytics = _analyticsManager.Get())
    analytics->SetValues(allowPersonalized);
}

engine::Routine TolvenexPlugin::WaitForSocialClient(std::function<void()> onInited) {
  float timer = 0;
  co_await engine::NextFrame{};
  while (true) {
    // Nothing to wait for without a social client, or when the social service is not started
    // (no consent to personalised adverts).
    const auto& queue = SettingsSDK::GetAnalyticsNetworksQueue();
    const bool socialStarted =
        std::find(queue.begin(), queue.end(), AnalyticsNetwork::Facebook) != queue.end();
    engine::SocialClient* social = engine::SocialClient::Current();
    if (!social || !socialStarted || social->IsInitialized()) break;
    timer += engine::Time::deltaTime();
    if (timer >= 5.0f) break;
    co_await engine::NextFrame{};
  }
  if (onInited) onInited();
}

void TolvenexPlugin::LoadSceneOnInited() {
  engine::Engine* running = engine::Engine::Current();
  if (!running) return;
  engine::SceneManager& scenes = running->scenes();
  const engine::Scene* active = scenes.activeScene();
  if (!active) return;
  const int index = scenes.BuildIndexOf(active->path());
  if (index >= 0 && index + 1 < static_cast<int>(scenes.buildList().size()))
    scenes.LoadScene(index + 1);
}

void TolvenexPlugin::Update() {
  if (_adsManager) _adsManager->OnUpdate();
  OnUpdateEvent.Invoke();
}

void TolvenexPlugin::OnDestroy() {
  OnGdprDialogClosed.RemoveListener(gdprClosedToken_);
  OnImpressionTrackedEvent.RemoveAllListeners();
  Held& held = PerEngine<Held>();
  if (held.instance.Get() == this) held.instance = {};
}

bool TolvenexPlugin::IsInterstitialLoaded() const {
  return _adsManager && _adsManager->IsInterstitialLoadedMethod();
}

bool TolvenexPlugin::IsRewardedVideoLoaded() const {
  return _adsManager && _adsManager->IsRewardedVideoLoadedMethod();
}

bool TolvenexPlugin::IsRewardedVideoShowing() const {
  return _adsManager && _adsManager->IsRewardedVideoShowingMethod();
}

void TolvenexPlugin::SetUserNew(bool isNewUser) {
  AppsflyerAnalytics::SetIsNewAppsFlyerUser(isNewUser);
  if (AnalyticsManager* analytics = _analyticsManager.Get())
    analytics->SetDelayedValues(AppsflyerAnalytics::isNewAppsFlyerUser(),
                                TolvenexLocator::UserPrivacyData().canShowPersonalizedAds());
}

void TolvenexPlugin::ShowInterstitial() {
  if (_adsManager) _adsManager->ShowInterstitial();
}

void TolvenexPlugin::ShowRewardedVideoAd(std::function<void()> onWatchCompleted,
                                         std::function<void()> onClose) {
  if (_adsManager) _adsManager->ShowRewarded(std::move(onWatchCompleted), std::move(onClose));
}

void TolvenexPlugin::DisableAds() {
  if (_adsManager) _adsManager->DisableInterstitialAds();
}

engine::Routine TolvenexPlugin::Delayed(float delay, std::function<void()> callback) {
  co_await engine::WaitForSeconds{delay};
  callback();
}

void TolvenexPlugin::ExecuteWithDelay(float delay, std::function<void()> callback) {
  if (!callback) return;
  StartCoroutine(Delayed(delay, std::move(callback)));
}

void TolvenexPlugin::SetUserProperties(const PropertyPairs& args) {
  if (args.empty()) return;
  Properties dict;
  for (const auto& [name, value] : args) {
    if (dict.Contains(name)) {
      engine::Log::Error("SetUserProperties: the property " + name +
                         " is given twice; nothing is sent");
      return;
    }
    dict.Set(name, value);
  }
  if (AnalyticsManager* analytics = _analyticsManager.Get()) analytics->SetUserProperties(dict);
}

void TolvenexPlugin::SetUserProperty(const std::string& title, const PropertyValue& value) {
  if (AnalyticsManager* analytics = _analyticsManager.Get())
    analytics->SetUserProperty(title, value);
}

void TolvenexPlugin::SendEvent(const std::string& name, const Properties& dict,
                               const std::vector<AnalyticsNetwork>& targetNetworks) {
  if (AnalyticsManager* analytics = _analyticsManager.Get())
    analytics->SendEvent(name, dict, OrAmplitude(targetNetworks));
}

void TolvenexPlugin::SendEvent(const std::string& name, const Properties& dict,
                               AnalyticsNetwork targetNetwork) {
  if (AnalyticsManager* analytics = _analyticsManager.Get())
    analytics->SendEvent(name, dict, targetNetwork);
}

void TolvenexPlugin::SendEvent(const std::string& p1, AnalyticsNetwork targetNetwork) {
  if (AnalyticsManager* analytics = _analyticsManager.Get())
    analytics->SendEvent(p1, targetNetwork);
}

void TolvenexPlugin::SendEvent(const std::string& p1,
                               const std::vector<AnalyticsNetwork>& targetNetworks) {
  if (AnalyticsManager* analytics = _analyticsManager.Get())
    analytics->SendEvent(p1, OrAmplitude(targetNetworks));
}

void TolvenexPlugin::SendEventPurchaseReceived(const PurchasedProduct& product) {
  if (AnalyticsManager* analytics = _analyticsManager.Get()) analytics->PurchaseReceived(product);
}

void TolvenexPlugin::ImpressionLevelTrackPurchase(const PurchasedProduct& product) {
  if (AnalyticsManager* analytics = _analyticsManager.Get())
    analytics->ImpressionLevelTrackPurchase(product);
}

void TolvenexPlugin::CallOnImpressionDataUpdate(const std::string& AdUnitFormat,
                                                const std::string& networkName, double revenue,
                                                const std::string& currency,
                                                const std::string& title,
                                                const std::string& fullJson) {
  if (OnImpressionTrackedEvent.listenerCount() > 0)
    OnImpressionTrackedEvent.Invoke(AdUnitFormat, networkName, revenue, currency, title, fullJson);
  if (AnalyticsManager* analytics = _analyticsManager.Get())
    analytics->ImpressionLevelTrackRevenue(networkName, revenue, currency, title, "impression");
}

std::optional<std::string> TolvenexPlugin::GetReferrer() {
  TolvenexAds* bridge = _tolvenexAds.Get();
  if (!bridge) return std::nullopt;
  return bridge->GetReferrer();
}

std::optional<std::string> TolvenexPlugin::GetUserIds() {
  TolvenexAds* bridge = _tolvenexAds.Get();
  if (!bridge) return std::nullopt;
  return bridge->GetUserIds();
}

void TolvenexPlugin::ResetConsent() {
  TolvenexLocator::UserPrivacyData().ResetConsent();
}

void TolvenexPlugin::SetCustomerUserID(const std::string& id, AnalyticsNetwork targetNetwork) {
  if (AnalyticsManager* analytics = _analyticsManager.Get())
    analytics->SetCustomerUserID(id, targetNetwork);
}

void TolvenexPlugin::IncreaseSessionId() {
  if (AnalyticsManager* analytics = _analyticsManager.Get()) analytics->IncreaseSessionId();
}

bool TolvenexPlugin::CheckInterstitialDelay() const {
  return InterstitialDelayPassed(_lastTimeInterstitialShown, InterstitialMinimalDelay);
}

void TolvenexPlugin::SetInterstitialShownTime() {
  _lastTimeInterstitialShown = GameTime();
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::TolvenexPlugin, "Tolvenex.TolvenexPlugin")
