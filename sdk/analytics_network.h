// AnalyticsNetwork: the analytics services the SDK can fan events out to.
#pragma once

#include <cstdint>
#include <string_view>

namespace Tolvenex {

enum class AnalyticsNetwork : int32_t {
  Amplitude = 0,
  AppsFlyer = 1,
  Facebook = 2,
  Kochava = 3,
  EngineAnalytics = 4,
  Tolvenex = 5,
  Tenjin = 6,
  Dummy = 7,
  Firebase = 8,
};

/// The enumeration name ("Amplitude"); empty for a value outside the enumeration.
std::string_view AnalyticsNetworkName(AnalyticsNetwork network);

}  // namespace Tolvenex
