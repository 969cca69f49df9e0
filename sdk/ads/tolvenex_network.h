// TolvenexNetwork: the maker's own advert service; it has no advert source, so it is never
// ready, but loading it starts the maker's library.
#pragma once

#include "engine/core/ref.h"
#include "sdk/ads/network_singleton.h"

namespace Tolvenex {

class TolvenexAds;

class TolvenexNetwork final : public NetworkSingleton, public INetworkInterstitial {
 public:
  void OnInitInterstitial() override { isInterstitialEnabled = true; }
  void OnBeginLoadInterstitial() override;
  bool IsInterstitialReady() override { return false; }
  void ShowInterstitial() override {}

  bool isInterstitialEnabled = false;

 protected:
  INetworkInterstitial* AsInterstitial() override { return this; }

 private:
  engine::Ref<TolvenexAds> tolvenexInterstitial;
};

}  // namespace Tolvenex
