// AnalyticsManager: the analytics fan-out on the SDK object. It keeps the adapters started so
// far (in the order added, each once; one whose start failed stays) and hands each call to the
// adapters it concerns: events to the named service's, user properties and sessions to all,
// revenue to those that record it.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"
#include "sdk/analytics/abstract_analytics.h"

namespace Tolvenex {

class AnalyticsManager : public engine::Behaviour {
  ENGINE_TYPE(AnalyticsManager, engine::Behaviour)
 public:
  /// Start-up: every queued service but AppsFlyer, which waits for SetDelayedValues.
  void SetValues(bool allowPersonalized);
  /// The late start, on every SetUserNew of the game.
  void SetDelayedValues(bool isNewUser, bool allowPersonalized);
  void SetOptOut(bool allowCollectData);
  void SetUserProperties(const Properties& dict);
  void SetUserProperty(const std::string& title, const PropertyValue& value);
  void IncreaseSessionId();
  void SetCustomerUserID(const std::string& id, AnalyticsNetwork targetNetwork);

  void SendEvent(const std::string& name, const Properties& dict, AnalyticsNetwork network);
  void SendEvent(const std::string& name, const Properties& dict,
                 const std::vector<AnalyticsNetwork>& networks);
  void SendEvent(const std::string& p1, AnalyticsNetwork network);
  void SendEvent(const std::string& p1, const std::vector<AnalyticsNetwork>& networks);
  /// Two to five texts (`params` holds p2 onwards) to one service or to each of a list.
  void SendEvent(const std::string& p1, const std::vector<std::string>& params,
                 AnalyticsNetwork network);
  void SendEvent(const std::string& p1, const std::vector<std::string>& params,
                 const std::vector<AnalyticsNetwork>& networks);

  void PurchaseReceived(const PurchasedProduct& product);
  void ImpressionLevelTrackPurchase(const PurchasedProduct& product);
  void ImpressionLevelTrackPurchase(const std::string& productId, const std::string& currencyCode,
                                    double unitPrice, const std::string& receipt,
                                    const std::string& signature);
  void ImpressionLevelTrackRevenue(const std::string& item, double revenue,
                                   const std::string& currency, const std::string& title,
                                   const std::string& category);

  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  const std::vector<AbstractAnalytics*>& analyticsNetworksWrappers() const {
    return analyticsNetworksWrappers_;
  }

 private:
  void Add(AbstractAnalytics& adapter);
  bool Has(const AbstractAnalytics& adapter) const;

  std::vector<AbstractAnalytics*> analyticsNetworksWrappers_;
};

}  // namespace Tolvenex
