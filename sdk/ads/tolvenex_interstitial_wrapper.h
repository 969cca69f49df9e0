// TolvenexInterstitialWrapper: the interstitial side of the advert queue: shows on the first
// network of the queue that has an advert ready.
#pragma once

#include <map>
#include <vector>

#include "sdk/ad_network.h"
#include "sdk/ads/network_singleton.h"

namespace Tolvenex {

class TolvenexInterstitialWrapper {
 public:
  explicit TolvenexInterstitialWrapper(const std::vector<AdNetwork>& networks);

  bool IsLoaded() const;
  void Load();
  void Show();
  bool TryShowNetwork(AdNetwork network);

 private:
  std::map<AdNetwork, NetworkSingleton*> networkWrappers;
  std::vector<AdNetwork> networksQueue;
};

}  // namespace Tolvenex
