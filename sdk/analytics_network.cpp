#include "sdk/analytics_network.h"

#include <array>

namespace Tolvenex {

std::string_view AnalyticsNetworkName(AnalyticsNetwork network) {
  static constexpr std::array<std::string_view, 9> kNames = {
      "Amplitude", "AppsFlyer", "Facebook", "Kochava", "EngineAnalytics",
      "Tolvenex",  "Tenjin",    "Dummy",    "Firebase"};
  const auto index = static_cast<size_t>(network);
  return index < kNames.size() ? kNames[index] : std::string_view();
}

}  // namespace Tolvenex
