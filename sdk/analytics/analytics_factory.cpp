#include "sdk/analytics/analytics_factory.h"

#include <memory>

#include "sdk/analytics/amplitude_analytics.h"
#include "sdk/analytics/appsflyer_analytics.h"
#include "sdk/analytics/dummy_analytics.h"
#include "sdk/analytics/facebook_analytics.h"
#include "sdk/analytics/tolvenex_analytics.h"
#include "sdk/tools/per_engine.h"

namespace Tolvenex {

namespace {

struct Adapters {
  std::unique_ptr<AmplitudeAnalytics> amplitude;
  std::unique_ptr<AppsflyerAnalytics> appsFlyer;
  std::unique_ptr<FacebookAnalytics> facebook;
  std::unique_ptr<TolvenexAnalytics> tolvenex;
  std::unique_ptr<DummyAnalytics> dummy;
};

template <class T>
T& Made(std::unique_ptr<T>& slot) {
  if (!slot) slot = std::make_unique<T>();
  return *slot;
}

}  // namespace

AbstractAnalytics& AnalyticsFactory::GetWrapperFor(AnalyticsNetwork network) {
  Adapters& a = PerEngine<Adapters>();
  switch (network) {
    case AnalyticsNetwork::Amplitude:
      return Made(a.amplitude);
    case AnalyticsNetwork::AppsFlyer:
      return Made(a.appsFlyer);
    case AnalyticsNetwork::Facebook:
      return Made(a.facebook);
    case AnalyticsNetwork::Tolvenex:
      return Made(a.tolvenex);
    default:
      return GetDummy();
  }
}

AbstractAnalyticsWithImpressionLevel* AnalyticsFactory::GetWrapperForImpressionLevel(
    AnalyticsNetwork network) {
  Adapters& a = PerEngine<Adapters>();
  if (network == AnalyticsNetwork::Amplitude) return &Made(a.amplitude);
  if (network == AnalyticsNetwork::AppsFlyer) return &Made(a.appsFlyer);
  return nullptr;
}

AbstractAnalytics& AnalyticsFactory::GetDummy() {
  return Made(PerEngine<Adapters>().dummy);
}

}  // namespace Tolvenex
