// AbstractAnalytics: one analytics service's adapter, as the analytics manager fans calls out to
// it. An adapter counts as started once its Init succeeded; one whose start failed still gets
// every call and handles it as its service's client would (mostly by dropping it). The text
// forms of SendEvent carry the event name and one to four parameter texts.
#pragma once

#include <string>
#include <vector>

#include "sdk/analytics_network.h"
#include "sdk/i_tolvenex.h"

namespace Tolvenex {

class AbstractAnalyticsWithImpressionLevel;

class AbstractAnalytics {
 public:
  virtual ~AbstractAnalytics() = default;

  bool isInited() const { return isInited_; }

  virtual AnalyticsNetwork GetType() const = 0;
  virtual void Init(bool allowPersonalized, bool isNewUser) = 0;
  virtual void SetCollectDataAvailable(bool /*isAvailable*/) {}
  virtual void SetUserProperties(const Properties& /*dict*/) {}
  virtual void SetUserProperty(const std::string& /*title*/, const PropertyValue& /*value*/) {}
  virtual void SetCustomerUserID(const std::string& /*id*/) {}
  virtual void IncreaseSessionId() {}
  virtual void SendEvent(const std::string& p1) = 0;
  virtual void SendEvent(const std::string& p1, const Properties& properties) = 0;
  void SendEvent(const std::string& p1, const std::string& p2) { SendTexts(p1, {p2}); }
  void SendEvent(const std::string& p1, const std::string& p2, const std::string& p3) {
    SendTexts(p1, {p2, p3});
  }
  void SendEvent(const std::string& p1, const std::string& p2, const std::string& p3,
                 const std::string& p4) {
    SendTexts(p1, {p2, p3, p4});
  }
  void SendEvent(const std::string& p1, const std::string& p2, const std::string& p3,
                 const std::string& p4, const std::string& p5) {
    SendTexts(p1, {p2, p3, p4, p5});
  }
  virtual void OnPause() {}

  /// The adapter as one that records revenue; null when it records none.
  virtual AbstractAnalyticsWithImpressionLevel* AsImpressionLevel() { return nullptr; }

  /// The text forms: `params` holds p2 onwards (one to four texts).
  virtual void SendTexts(const std::string& p1, const std::vector<std::string>& params) = 0;

 protected:
  bool isInited_ = false;
};

class AbstractAnalyticsWithImpressionLevel : public AbstractAnalytics {
 public:
  virtual void TrackRevenue(const std::string& item, double revenue, const std::string& currency,
                            const std::string& title, const std::string& category) = 0;
  virtual void TrackPurchase(const std::string& productId, const std::string& currencyCode,
                             double unitPrice, const std::string& receipt,
                             const std::string& signature) = 0;
  virtual void TrackPurchase(const PurchasedProduct& product) = 0;

  AbstractAnalyticsWithImpressionLevel* AsImpressionLevel() override { return this; }
};

}  // namespace Tolvenex
