#include "sdk/ad_network.h"

#include <array>

namespace Tolvenex {

std::string_view AdNetworkName(AdNetwork network) {
  static constexpr std::array<std::string_view, 14> kNames = {
      "TolvenexAds", "Admob",      "EngineAds", "Vungle",     "Adcolony", "Tapjoy", "Facebook",
      "Applovin",    "Chartboost", "None",      "IronSource", "AppNext",  "Mopub",  "Dummy"};
  const auto index = static_cast<size_t>(network);
  return index < kNames.size() ? kNames[index] : std::string_view();
}

}  // namespace Tolvenex
