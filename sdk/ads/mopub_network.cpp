#include "sdk/ads/mopub_network.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "foundation/localisation/unicode_text.h"
#include "sdk/tolvenex_locator.h"
#include "sdk/tools/token_information.h"

namespace Tolvenex {

namespace {

void Log(const std::string& text) {
  engine::Log::Info("MopubNetwork" + text);
}

engine::AdMediationClient* Client() {
  return engine::AdMediationClient::Current();
}

}  // namespace

MopubNetwork::MopubNetwork() {
  if (auto* client = Client()) client->SetListener(this);
}

MopubNetwork::~MopubNetwork() {
  *alive_ = false;
  if (auto* client = Client()) client->SetListener(nullptr);
}

void MopubNetwork::OnMainThread(std::function<void()> call) {
  engine::Engine* running = engine::Engine::Current();
  if (!running) return;
  running->PostToMainThread([alive = alive_, call = std::move(call)] {
    if (*alive) call();
  });
}

void MopubNetwork::OnInitInterstitial() {
  interstitialAdUnit = TokenInformation::GetTokenByName(TokenType::Mopub_interstitial);
  isInterstitialEnabled = !interstitialAdUnit.empty();
  isInterstitialLoading = false;
  if (isInterstitialEnabled) Init(interstitialAdUnit);
}

void MopubNetwork::OnInitRewarded(std::function<void()> complete, std::function<void()> close) {
  onComplete = std::move(complete);
  onClose = std::move(close);
  rewardedAdUnit = TokenInformation::GetTokenByName(TokenType::Mopub_rewarded);
  isRewardedEnabled = !rewardedAdUnit.empty();
  isRewardedLoading = false;
}

void MopubNetwork::OnBeginLoadInterstitial() {
  interstitialSubscribed_ = true;
}

void MopubNetwork::OnBeginLoadRewarded() {
  rewardedSubscribed_ = true;
}

void MopubNetwork::Init(const std::string& adUnitToInit) {
  if (isInited) return;
  const bool personalized = TolvenexLocator::UserPrivacyData().canShowPersonalizedAds();
  engine::AdMediationConfiguration configuration;
  configuration.adUnitId = adUnitToInit;
  configuration.mediatedNetworks = {{"AdMob", {{"npa", personalized ? "0" : "1"}}},
                                    {"EngineAds", {}},
                                    {"AppLovin", {}},
                                    {"IronSource", {}},
                                    {"AdColony", {}},
                                    {"Facebook", {}}};
  configuration.logLevel = "Info";
  configuration.allowLegitimateInterest = personalized;
  engine::AdMediationClient* client = Client();
  if (!client) return;
  const bool ask = client->ShouldShowConsentDialog();
  engine::Log::Info(std::string("MoPub ShouldShowConsentDialog=") + (ask ? "True" : "False"));
  if (!ask) {
    InitMopub(configuration);
    return;
  }
  pendingConfiguration_ = configuration;
  client->LoadConsentDialog();
}

void MopubNetwork::InitMopub(const engine::AdMediationConfiguration& configuration) {
  if (isInited) return;
  if (auto* client = Client()) client->InitializeSdk(configuration);
}

void MopubNetwork::OnSdkInitialized(const std::string&) {
  OnMainThread([this] {
    if (isInited) return;
    isInited = true;
    LoadInterstitial();
    LoadRewarded();
    impressionsSubscribed_ = true;
  });
}

void MopubNetwork::OnConsentDialogLoaded() {
  OnMainThread([this] {
    engine::Log::Info("ShowConsentDialog");
    if (auto* client = Client()) client->ShowConsentDialog();
  });
}

void MopubNetwork::OnConsentDialogDismissed() {
  OnMainThread([this] {
    if (pendingConfiguration_) InitMopub(*pendingConfiguration_);
  });
}

void MopubNetwork::ShowInterstitial() {
  Log(" interstitial show...");
  lastTimeAdShown = 1;
  lastBannerShownType = "interstitial";
  if (auto* client = Client()) client->ShowInterstitialAd(interstitialAdUnit);
}

void MopubNetwork::ShowRewarded() {
  Log(" rewarded show...");
  lastTimeAdShown = 2;
  lastBannerShownType = "rewarded";
  if (auto* client = Client()) client->ShowRewardedVideo(rewardedAdUnit);
}

void MopubNetwork::LoadInterstitial() {
  if (!isInterstitialEnabled || isInterstitialLoading) return;
  isInterstitialLoading = true;
  isInterstitialLoaded = false;
  if (auto* client = Client()) client->RequestInterstitialAd(interstitialAdUnit);
  Log(" interstitial ads begin to load...");
}

void MopubNetwork::LoadInterstitialIfNotLoaded() {
  if (!isInterstitialLoaded) LoadInterstitial();
}

void MopubNetwork::LoadRewarded() {
  if (!isRewardedEnabled || isRewardedLoading) return;
  isRewardedLoading = true;
  isRewardedLoaded = false;
  if (auto* client = Client()) client->RequestRewardedVideo(rewardedAdUnit);
  Log(" rewarded ads begin to load...");
}

void MopubNetwork::LoadRewardedIfNotLoaded() {
  if (!isRewardedLoaded) LoadRewarded();
}

void MopubNetwork::OnInterstitialLoaded(const std::string& unit) {
  OnMainThread([this, unit] {
    if (!interstitialSubscribed_ || unit != interstitialAdUnit) return;
    isInterstitialLoaded = true;
    isInterstitialLoading = false;
    Log(" interstitial ads loaded...");
  });
}

void MopubNetwork::OnInterstitialFailed(const std::string& unit, const std::string& error) {
  OnMainThread([this, unit, error] {
    if (!interstitialSubscribed_ || unit != interstitialAdUnit) return;
    isInterstitialLoading = false;
    TolvenexLocator::getPlugin().ExecuteWithDelay(30.0f, [alive = alive_, this] {
      if (*alive) LoadInterstitialIfNotLoaded();
    });
    Log(" interstitial ads failed to load... " + error);
  });
}

void MopubNetwork::OnInterstitialExpired(const std::string& unit) {
  OnMainThread([this, unit] {
    if (interstitialSubscribed_ && unit == interstitialAdUnit) LoadInterstitial();
  });
}

void MopubNetwork::OnInterstitialDismissed(const std::string& unit) {
  OnMainThread([this, unit] {
    if (interstitialSubscribed_ && unit == interstitialAdUnit) LoadInterstitial();
  });
}

void MopubNetwork::OnRewardedLoaded(const std::string& unit) {
  OnMainThread([this, unit] {
    if (!rewardedSubscribed_ || unit != rewardedAdUnit) return;
    isRewardedLoading = false;
    isRewardedLoaded = true;
    Log(" rewarded ads loaded...");
  });
}

void MopubNetwork::OnRewardedFailed(const std::string& unit, const std::string& error) {
  OnMainThread([this, unit, error] {
    if (!rewardedSubscribed_ || unit != rewardedAdUnit) return;
    isRewardedLoading = false;
    TolvenexLocator::getPlugin().ExecuteWithDelay(30.0f, [alive = alive_, this] {
      if (*alive) LoadRewardedIfNotLoaded();
    });
    Log(" rewarded ads failed to load... " + error);
  });
}

void MopubNetwork::OnRewardedExpired(const std::string& unit) {
  OnMainThread([this, unit] {
    if (rewardedSubscribed_ && unit == rewardedAdUnit) LoadRewarded();
  });
}

void MopubNetwork::OnRewardedClosed(const std::string& unit) {
  OnMainThread([this, unit] {
    if (!rewardedSubscribed_ || unit != rewardedAdUnit) return;
    if (onClose) onClose();
    LoadRewarded();
  });
}

void MopubNetwork::OnRewardedReceivedReward(const std::string& unit, const std::string&, float) {
  OnMainThread([this, unit] {
    if (!rewardedSubscribed_ || unit != rewardedAdUnit) return;
    Log(" rewarded shown...");
    if (onComplete) onComplete();
  });
}

void MopubNetwork::OnImpressionTracked(const std::string& unit,
                                       const engine::AdImpressionData& data) {
  OnMainThread([this, unit, data] {
    if (impressionsSubscribed_) SetImpressionData(unit, data);
  });
}

void MopubNetwork::SetImpressionData(const std::string&, const engine::AdImpressionData& data) {
  ITolvenex& plugin = TolvenexLocator::getPlugin();
  if (data.publisherRevenue) {
    double revenue = *data.publisherRevenue;
    // A revenue above 0.2 for one impression is a reporting error of the network.
    if (revenue > 0.2) revenue = 0.0002;
    const std::string title =
        Common::UnicodeText::ToLower(data.adUnitFormat).find("reward") != std::string::npos
            ? "af_rewarded"
            : "af_interstitial";
    plugin.CallOnImpressionDataUpdate(data.adUnitFormat, data.networkName, revenue, data.currency,
                                      title, data.fullJson);
  } else if (lastBannerShownType) {
    plugin.CallOnImpressionDataUpdate(*lastBannerShownType, "unknown", 0, "USD",
                                      "af_" + *lastBannerShownType, "");
  }
}

}  // namespace Tolvenex
