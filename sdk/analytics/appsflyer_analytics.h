// AppsflyerAnalytics: the attribution service's adapter. It starts late (on the game's first
// SetUserNew), sends its own launch and day-1 events, refuses the event names it sends itself,
// cuts names to 45 characters and counts rewarded adverts towards milestone events.
#pragma once

#include <array>
#include <map>

#include "sdk/analytics/abstract_analytics.h"

namespace Tolvenex {

class AppsflyerAnalytics final : public AbstractAnalyticsWithImpressionLevel {
 public:
  static constexpr const char* kFirstOpenKey = "f34f43gh565hg2g234g43h_af_first_open_sent";
  static constexpr const char* kRetentionKey = "f34f43gh565hg2g234g43h_af_retention1_sent";
  static constexpr const char* kRewardedCounterKey = "f34f43gh565hg2g234g43h_af_rewarded_counter";
  static constexpr const char* kNewUserKey = "isNewAppsFlyerUser";
  static constexpr size_t kMaxEventLength = 45;
  static constexpr std::array<int32_t, 6> _tiers = {1, 3, 10, 20, 100, 300};

  /// Once any run was told of a new user, every later run counts as one too.
  static bool isNewAppsFlyerUser();
  static void SetIsNewAppsFlyerUser(bool value);

  AnalyticsNetwork GetType() const override { return AnalyticsNetwork::AppsFlyer; }
  void Init(bool allowPersonalized, bool isNewUser) override;
  void SetCollectDataAvailable(bool isAvailable) override;
  void SetCustomerUserID(const std::string& id) override;
  using AbstractAnalytics::SendEvent;
  void SendEvent(const std::string& p1) override;
  void SendEvent(const std::string& p1, const Properties& properties) override;
  void SendTexts(const std::string& p1, const std::vector<std::string>& params) override;
  void TrackRevenue(const std::string& item, double revenue, const std::string& currency,
                    const std::string& title, const std::string& category) override;
  void TrackPurchase(const std::string&, const std::string&, double, const std::string&,
                     const std::string&) override {}
  void TrackPurchase(const PurchasedProduct&) override {}

  /// Sends "app_launch" and, inside the day after the first open, "retention_1" once.
  void SendCustomEvents();
  /// False (with the warning) for the names this adapter sends on its own.
  static bool CheckEventImplemented(const std::string& name);
  static std::string CheckEventLength(const std::string& name);

 private:
  void Send(const std::string& name, const std::map<std::string, std::string>& values);
  void SendRewardedShown();

  std::string _key;
  std::string _keyDev;
};

}  // namespace Tolvenex
