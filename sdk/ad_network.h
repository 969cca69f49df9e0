// AdNetwork: the advert sources the SDK can mediate. The lower-case enumeration name followed
// by "_interstitial", "_rewarded" or "_banner" names a network's advert-unit token.
#pragma once

#include <cstdint>
#include <string_view>

namespace Tolvenex {

enum class AdNetwork : int32_t {
  TolvenexAds = 0,
  Admob = 1,
  EngineAds = 2,
  Vungle = 3,
  Adcolony = 4,
  Tapjoy = 5,
  Facebook = 6,
  Applovin = 7,
  Chartboost = 8,
  None = 9,
  IronSource = 10,
  AppNext = 11,
  Mopub = 12,
  Dummy = 13,
};

/// The enumeration name ("Mopub"); empty for a value outside it.
std::string_view AdNetworkName(AdNetwork network);

}  // namespace Tolvenex
