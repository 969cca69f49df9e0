#include "sdk/tools/settings_sdk.h"

#include <algorithm>

#include "engine/application/application.h"
#include "foundation/localisation/unicode_text.h"
#include "sdk/tools/per_engine.h"
#include "sdk/tools/tolvenex_settings.h"

namespace Tolvenex {

namespace {

struct Queues {
  std::map<SettingsSDK::AdTypes, std::vector<AdNetwork>> PreferencesAdsSdks = {
      {SettingsSDK::AdTypes::Interstitial, {AdNetwork::Mopub}},
      {SettingsSDK::AdTypes::Rewarded, {AdNetwork::Mopub}},
      {SettingsSDK::AdTypes::Banner, {AdNetwork::Mopub}}};
  std::map<std::string, std::vector<AnalyticsNetwork>> PreferencesAnalyticsSdks = {
      {"analytics", {AnalyticsNetwork::Amplitude, AnalyticsNetwork::Tolvenex}}};
  std::vector<AdNetwork> existsInterstitialNetworksQueue;
  std::vector<AdNetwork> existsRewardedNetworksQueue;
  std::vector<AdNetwork> existsBannerNetworksQueue;
  std::vector<AnalyticsNetwork> existsAnalyticsNetworksQueue;
  std::vector<AnalyticsNetwork> delayedAnalyticsNetworksQueue;
};

const std::vector<AdNetwork>* AdList(SettingsSDK::AdTypes type) {
  const Queues& q = PerEngine<Queues>();
  auto found = q.PreferencesAdsSdks.find(type);
  return found == q.PreferencesAdsSdks.end() ? nullptr : &found->second;
}

}  // namespace

std::vector<AdNetwork>* SettingsSDK::GetAdsNetworksQueue(AdTypes type) {
  Queues& q = PerEngine<Queues>();
  switch (type) {
    case AdTypes::Interstitial:
      return &q.existsInterstitialNetworksQueue;
    case AdTypes::Rewarded:
      return &q.existsRewardedNetworksQueue;
    case AdTypes::Banner:
      return &q.existsBannerNetworksQueue;
  }
  return nullptr;
}

void SettingsSDK::AddToAdsNetworkQueue(AdTypes type, AdNetwork network) {
  std::vector<AdNetwork>* queue = GetAdsNetworksQueue(type);
  if (queue && std::find(queue->begin(), queue->end(), network) == queue->end())
    queue->push_back(network);
}

std::vector<AnalyticsNetwork>& SettingsSDK::GetAnalyticsNetworksQueue() {
  return PerEngine<Queues>().existsAnalyticsNetworksQueue;
}

std::vector<AnalyticsNetwork>& SettingsSDK::GetAnalyticsDelayedNetworksQueue() {
  return PerEngine<Queues>().delayedAnalyticsNetworksQueue;
}

void SettingsSDK::AddToAnalyticsNetworkQueue(AnalyticsNetwork network) {
  GetAnalyticsNetworksQueue().push_back(network);
}

void SettingsSDK::AddToDelayedAnalyticsNetworkQueue(AnalyticsNetwork network) {
  GetAnalyticsDelayedNetworksQueue().push_back(network);
}

const std::vector<AnalyticsNetwork>* SettingsSDK::GetAnalyticsToInitList() {
  const Queues& q = PerEngine<Queues>();
  auto found = q.PreferencesAnalyticsSdks.find("analytics");
  return found == q.PreferencesAnalyticsSdks.end() ? nullptr : &found->second;
}

const std::vector<AdNetwork>* SettingsSDK::GetInterstitialToInitList() {
  return AdList(AdTypes::Interstitial);
}

const std::vector<AdNetwork>* SettingsSDK::GetRewardedToInitList() {
  return AdList(AdTypes::Rewarded);
}

const std::vector<AdNetwork>* SettingsSDK::GetBannerToInitList() {
  return AdList(AdTypes::Banner);
}

std::string SettingsSDK::GetPolicyUrl() {
  const TolvenexSettings& settings = TolvenexSettings::Instance();
  const std::string identifier =
      Common::UnicodeText::ToLower(engine::Application::Instance().Identifier());
  for (const TolvenexSettings::PartnerPolicy& partner : settings.partnerPolicies)
    if (!partner.prefix.empty() && identifier.starts_with(partner.prefix)) return partner.url;
  return settings.policyUrl;
}

}  // namespace Tolvenex
