// DummyAnalytics: the adapter of every service without one of its own; it only logs.
#pragma once

#include "sdk/analytics/abstract_analytics.h"

namespace Tolvenex {

class DummyAnalytics final : public AbstractAnalytics {
 public:
  AnalyticsNetwork GetType() const override { return AnalyticsNetwork::Dummy; }
  void Init(bool, bool) override { isInited_ = true; }
  void SetUserProperties(const Properties&) override;
  void SetUserProperty(const std::string&, const PropertyValue&) override;
  void SetCustomerUserID(const std::string&) override;
  using AbstractAnalytics::SendEvent;
  void SendEvent(const std::string& p1) override;
  void SendEvent(const std::string& p1, const Properties& properties) override;
  void SendTexts(const std::string& p1, const std::vector<std::string>& params) override;
};

}  // namespace Tolvenex
