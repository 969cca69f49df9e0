#include "sdk/ads/networks_factory.h"

#include <memory>

#include "engine/core/scene_manager.h"
#include "sdk/ads/mopub_network.h"
#include "sdk/ads/tolvenex_network.h"
#include "sdk/tolvenex_ads.h"
#include "sdk/tolvenex_locator.h"
#include "sdk/tools/per_engine.h"

namespace Tolvenex {

namespace {

struct Networks {
  std::unique_ptr<DummyNetwork> dummy;
  std::unique_ptr<TolvenexNetwork> tolvenex;
  std::unique_ptr<MopubNetwork> mopub;
};

template <class T>
T& Made(std::unique_ptr<T>& slot) {
  if (!slot) slot = std::make_unique<T>();
  return *slot;
}

}  // namespace

INetworkInterstitial& NetworkSingleton::GetInterstitial() {
  if (INetworkInterstitial* side = AsInterstitial()) return *side;
  return NetworksFactory::GetDummy();
}

INetworkRewarded& NetworkSingleton::GetRewarded() {
  if (INetworkRewarded* side = AsRewarded()) return *side;
  return NetworksFactory::GetDummy();
}

NetworkSingleton& NetworksFactory::GetWrapperFor(AdNetwork network) {
  Networks& n = PerEngine<Networks>();
  if (network == AdNetwork::Mopub) return Made(n.mopub);
  if (network == AdNetwork::TolvenexAds) return Made(n.tolvenex);
  return GetDummy();
}

DummyNetwork& NetworksFactory::GetDummy() {
  return Made(PerEngine<Networks>().dummy);
}

MopubNetwork& NetworksFactory::Mopub() {
  return Made(PerEngine<Networks>().mopub);
}

void TolvenexNetwork::OnBeginLoadInterstitial() {
  if (!isInterstitialEnabled || tolvenexInterstitial) return;
  engine::Engine* running = engine::Engine::Current();
  if (!running) return;
  tolvenexInterstitial =
      engine::Ref<TolvenexAds>(running->scenes().FindObjectOfType<TolvenexAds>());
  if (TolvenexAds* bridge = tolvenexInterstitial.Get())
    bridge->Init(TolvenexLocator::UserPrivacyData().canShowPersonalizedAds());
}

}  // namespace Tolvenex
