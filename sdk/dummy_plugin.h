// DummyPlugin: the facade handed out when no SDK object was set up: every operation does
// nothing, adverts are never loaded and no callback is ever called.
#pragma once

#include "sdk/i_tolvenex.h"

namespace Tolvenex {

class DummyPlugin final : public ITolvenex {
 public:
  bool IsInterstitialLoaded() const override { return isInterstitialLoaded; }
  bool IsRewardedVideoLoaded() const override { return isRewardedVideoLoaded; }
  void SetUserNew(bool) override {}
  void ShowInterstitial() override {}
  void ShowRewardedVideoAd(std::function<void()>, std::function<void()>) override {}
  void ExecuteWithDelay(float, std::function<void()>) override {}
  void SetUserProperties(const PropertyPairs&) override {}
  void SetUserProperty(const std::string&, const PropertyValue&) override {}
  void SendEvent(const std::string&, const Properties&,
                 const std::vector<AnalyticsNetwork>&) override {}
  void SendEvent(const std::string&, AnalyticsNetwork) override {}
  void SendEvent(const std::string&, const std::vector<AnalyticsNetwork>&) override {}
  void SendEventPurchaseReceived(const PurchasedProduct&) override {}
  void ImpressionLevelTrackPurchase(const PurchasedProduct&) override {}
  void CallOnImpressionDataUpdate(const std::string&, const std::string&, double,
                                  const std::string&, const std::string&,
                                  const std::string&) override {}
  std::optional<std::string> GetReferrer() override { return std::string(); }

 private:
  // Nothing sets them: a dummy never has an advert.
  bool isInterstitialLoaded = false;
  bool isRewardedVideoLoaded = false;
};

}  // namespace Tolvenex
