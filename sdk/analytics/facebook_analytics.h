// FacebookAnalytics: the social service's adapter: app events, advert revenue as purchases, its
// own day-1 event and the rewarded-advert milestones at the 3rd and 10th view.
#pragma once

#include "sdk/analytics/abstract_analytics.h"

namespace Tolvenex {

class FacebookAnalytics final : public AbstractAnalyticsWithImpressionLevel {
 public:
  static constexpr const char* kFirstOpenKey = "f34f43gh565hg2g234g43h_fb_first_open_sent";
  static constexpr const char* kRetentionKey = "f34f43gh565hg2g234g43h_fb_retention1_sent";
  static constexpr const char* kRewardedCounterKey = "f34f43gh565hg2g234g43h_fb_rewarded_counter";

  AnalyticsNetwork GetType() const override { return AnalyticsNetwork::Facebook; }
  void Init(bool allowPersonalized, bool isNewUser) override;
  using AbstractAnalytics::SendEvent;
  void SendEvent(const std::string& p1) override;
  void SendEvent(const std::string& p1, const Properties& properties) override;
  void SendTexts(const std::string& p1, const std::vector<std::string>& params) override;
  void TrackRevenue(const std::string& item, double revenue, const std::string& currency,
                    const std::string& title, const std::string& category) override;
  void TrackPurchase(const std::string&, const std::string&, double, const std::string&,
                     const std::string&) override {}
  void TrackPurchase(const PurchasedProduct&) override {}

  void SendCustomEvents();
  bool allowPers = false;

 private:
  void Log(const std::string& name, const Properties& parameters);
  void SendRewardedShown();
};

}  // namespace Tolvenex
