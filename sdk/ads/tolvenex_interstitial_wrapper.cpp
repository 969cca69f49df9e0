#include "sdk/ads/tolvenex_interstitial_wrapper.h"

#include "engine/log/log.h"
#include "sdk/ads/networks_factory.h"
#include "sdk/tools/settings_sdk.h"

namespace Tolvenex {

TolvenexInterstitialWrapper::TolvenexInterstitialWrapper(const std::vector<AdNetwork>& networks) {
  for (AdNetwork network : networks) {
    if (networkWrappers.contains(network)) continue;
    NetworkSingleton& adapter = NetworksFactory::GetWrapperFor(network);
    adapter.GetInterstitial().OnInitInterstitial();
    networkWrappers[network] = &adapter;
    networksQueue.push_back(network);
  }
}

bool TolvenexInterstitialWrapper::IsLoaded() const {
  const std::vector<AdNetwork>* queue =
      SettingsSDK::GetAdsNetworksQueue(SettingsSDK::AdTypes::Interstitial);
  if (!queue) return false;
  for (AdNetwork network : *queue) {
    auto found = networkWrappers.find(network);
    if (found != networkWrappers.end() && found->second->GetInterstitial().IsInterstitialReady())
      return true;
  }
  return false;
}

void TolvenexInterstitialWrapper::Load() {
  for (auto& [network, adapter] : networkWrappers)
    adapter->GetInterstitial().OnBeginLoadInterstitial();
}

void TolvenexInterstitialWrapper::Show() {
  if (!IsLoaded()) return;
  for (AdNetwork network : networksQueue)
    if (TryShowNetwork(network)) return;
}

bool TolvenexInterstitialWrapper::TryShowNetwork(AdNetwork network) {
  auto found = networkWrappers.find(network);
  if (found == networkWrappers.end() || !found->second->GetInterstitial().IsInterstitialReady())
    return false;
  engine::Log::Info("Show " + std::string(AdNetworkName(network)) + " interstitial");
  found->second->GetInterstitial().ShowInterstitial();
  return true;
}

}  // namespace Tolvenex
