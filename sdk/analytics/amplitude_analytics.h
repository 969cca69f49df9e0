// AmplitudeAnalytics: the product-analytics service's adapter. Every event carries the user
// property "playing_days"; sessions are counted in the preferences and sent as "session_id";
// advert revenue is logged with the properties the game set for the next advert.
#pragma once

#include <optional>

#include "sdk/analytics/abstract_analytics.h"

namespace Tolvenex {

class AmplitudeAnalytics final : public AbstractAnalyticsWithImpressionLevel {
 public:
  static constexpr const char* kOpenSentKey = "f34f43gh565hg2g234g43h_open_sent";
  static constexpr const char* kSessionIdKey = "f34f43gh565hg2g234g43h_session_id";
  static constexpr const char* kPackKey = "f34f43gh565hg2g234g43h_pack";

  /// The record kept under kPackKey; read when the adapter is made, used by nothing else.
  struct ImpressionRevenuePack {
    int32_t Quantity = 0;
    double Revenue = 0;
    std::string Item, Currency, Title, Category;

    template <class V>
    void Fields(V& v) {
      v("Quantity", Quantity);
      v("Revenue", Revenue);
      v("Item", Item);
      v("Currency", Currency);
      v("Title", Title);
      v("Category", Category);
    }
  };

  AmplitudeAnalytics();

  /// Extra properties of the next advert-revenue event (set by the game before a rewarded
  /// advert); cleared after each revenue event. Per engine.
  static std::optional<Properties>& impressionEventDataParameters();

  AnalyticsNetwork GetType() const override { return AnalyticsNetwork::Amplitude; }
  void Init(bool allowPersonalized, bool isNewUser) override;
  void SetCollectDataAvailable(bool isAvailable) override;
  void SetUserProperties(const Properties& dict) override;
  void SetUserProperty(const std::string& title, const PropertyValue& value) override;
  void IncreaseSessionId() override;
  using AbstractAnalytics::SendEvent;
  void SendEvent(const std::string& p1) override;
  void SendEvent(const std::string& p1, const Properties& properties) override;
  void SendTexts(const std::string& p1, const std::vector<std::string>& params) override;
  void TrackRevenue(const std::string& item, double revenue, const std::string& currency,
                    const std::string& title, const std::string& category) override;
  void TrackPurchase(const std::string& productId, const std::string& currencyCode,
                     double unitPrice, const std::string& receipt,
                     const std::string& signature) override;
  void TrackPurchase(const PurchasedProduct& product) override;

  /// Whole days since the first open (computed once per adapter).
  int32_t DaysOfPlaying();
  const ImpressionRevenuePack& impressionRevenuePack() const { return impressionRevenuePack_; }

 private:
  void SetPlayingDays();

  int32_t _daysOfPlaying = -1;
  ImpressionRevenuePack impressionRevenuePack_;
};

}  // namespace Tolvenex
