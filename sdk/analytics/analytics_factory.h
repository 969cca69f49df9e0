// AnalyticsFactory: one adapter per service, made on first request and kept for the engine's
// run. Services without an adapter of their own share the dummy.
#pragma once

#include "sdk/analytics/abstract_analytics.h"

namespace Tolvenex {

class AnalyticsFactory {
 public:
  static AbstractAnalytics& GetWrapperFor(AnalyticsNetwork network);
  /// The revenue-recording adapter of Amplitude or AppsFlyer; null for other services.
  static AbstractAnalyticsWithImpressionLevel* GetWrapperForImpressionLevel(
      AnalyticsNetwork network);
  static AbstractAnalytics& GetDummy();
};

}  // namespace Tolvenex
