// NetworksFactory: one adapter per advert network, made on first request and kept for the
// engine's run; networks without an adapter share the dummy.
#pragma once

#include "sdk/ad_network.h"
#include "sdk/ads/network_singleton.h"

namespace Tolvenex {

class MopubNetwork;

class NetworksFactory {
 public:
  static NetworkSingleton& GetWrapperFor(AdNetwork network);
  static DummyNetwork& GetDummy();
  static MopubNetwork& Mopub();
};

}  // namespace Tolvenex
