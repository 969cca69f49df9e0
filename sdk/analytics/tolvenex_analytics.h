// TolvenexAnalytics: the maker's own service, reached through the Android bridge's "logEvent".
// It never counts as started, and receives only events.
#pragma once

#include "engine/core/ref.h"
#include "sdk/analytics/abstract_analytics.h"

namespace Tolvenex {

class TolvenexAds;

class TolvenexAnalytics final : public AbstractAnalytics {
 public:
  AnalyticsNetwork GetType() const override { return AnalyticsNetwork::Tolvenex; }
  void Init(bool allowPersonalized, bool isNewUser) override;
  using AbstractAnalytics::SendEvent;
  void SendEvent(const std::string& p1) override;
  /// The dictionary flattened to one text: "key: value; " per entry, in order.
  void SendEvent(const std::string& p1, const Properties& properties) override;
  void SendTexts(const std::string& p1, const std::vector<std::string>& params) override;

 private:
  engine::Ref<TolvenexAds> bridge_;
  bool searched_ = false;
};

}  // namespace Tolvenex
