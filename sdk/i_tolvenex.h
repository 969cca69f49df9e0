// ITolvenex: the one door from the game to the maker's SDK (adverts and analytics). The game
// gets it from TolvenexLocator::getPlugin(); when the first scene set up no SDK object it gets a
// facade whose operations do nothing. Every operation runs on the main thread, and so does every
// callback it is given.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/analytics_value.h"
#include "sdk/analytics_network.h"
#include "sdk/purchased_product.h"

namespace Tolvenex {

using PropertyValue = engine::AnalyticsValue;
using Properties = engine::AnalyticsProperties;
/// (name, value) pairs in the caller's order; names may repeat (a caller error the SDK refuses).
using PropertyPairs = std::vector<std::pair<std::string, PropertyValue>>;

class ITolvenex {
 public:
  virtual ~ITolvenex() = default;

  /// An interstitial advert is ready to show.
  virtual bool IsInterstitialLoaded() const = 0;
  /// A rewarded advert is ready to show.
  virtual bool IsRewardedVideoLoaded() const = 0;
  /// Whether this is a new user; starts the analytics services that wait for it.
  virtual void SetUserNew(bool isNewUser) = 0;
  /// Shows an interstitial advert when the minimal delay since the last one has passed.
  virtual void ShowInterstitial() = 0;
  /// Shows a rewarded advert: `onWatchCompleted` when the reward is earned, `onClose` when it
  /// closes, both later on the main thread; neither runs when no advert shows.
  virtual void ShowRewardedVideoAd(std::function<void()> onWatchCompleted,
                                   std::function<void()> onClose) = 0;
  /// Runs `callback` once after `delay` seconds of scaled game time; an empty one is ignored.
  virtual void ExecuteWithDelay(float delay, std::function<void()> callback) = 0;
  /// Sets several user properties; nothing is sent for an empty list or a repeated name.
  virtual void SetUserProperties(const PropertyPairs& args) = 0;
  virtual void SetUserProperty(const std::string& title, const PropertyValue& value) = 0;
  /// An event with parameters; an empty service list means the Amplitude service.
  virtual void SendEvent(const std::string& name, const Properties& dict,
                         const std::vector<AnalyticsNetwork>& targetNetworks) = 0;
  virtual void SendEvent(const std::string& p1, AnalyticsNetwork targetNetwork) = 0;
  /// An event without parameters; an empty service list means the Amplitude service.
  virtual void SendEvent(const std::string& p1,
                         const std::vector<AnalyticsNetwork>& targetNetworks) = 0;
  virtual void SendEventPurchaseReceived(const PurchasedProduct& product) = 0;
  virtual void ImpressionLevelTrackPurchase(const PurchasedProduct& product) = 0;
  /// The revenue of one advert impression.
  virtual void CallOnImpressionDataUpdate(const std::string& AdUnitFormat,
                                          const std::string& networkName, double revenue,
                                          const std::string& currency, const std::string& title,
                                          const std::string& fullJson) = 0;
  /// The application's install referrer; absent when the SDK has no bridge to ask.
  virtual std::optional<std::string> GetReferrer() = 0;
};

}  // namespace Tolvenex
