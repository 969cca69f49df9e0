// SettingsSDK: the default lists of advert networks and analytics services, and the queues the
// start-up fills from them (per engine; they only grow during a run).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdk/ad_network.h"
#include "sdk/analytics_network.h"

namespace Tolvenex {

class SettingsSDK {
 public:
  enum class AdTypes : int32_t { Interstitial = 0, Rewarded = 1, Banner = 2 };

  static constexpr const char* PATH_ID_SETTINGS_ASSET = "Resources/TolvenexIDSettings";

  /// The queue of that kind; null for another value.
  static std::vector<AdNetwork>* GetAdsNetworksQueue(AdTypes type);
  /// Appends unless the network is there already.
  static void AddToAdsNetworkQueue(AdTypes type, AdNetwork network);
  static std::vector<AnalyticsNetwork>& GetAnalyticsNetworksQueue();
  static std::vector<AnalyticsNetwork>& GetAnalyticsDelayedNetworksQueue();
  /// Append, also when the service is already there.
  static void AddToAnalyticsNetworkQueue(AnalyticsNetwork network);
  static void AddToDelayedAnalyticsNetworkQueue(AnalyticsNetwork network);

  /// The "analytics" list; null when missing.
  static const std::vector<AnalyticsNetwork>* GetAnalyticsToInitList();
  static const std::vector<AdNetwork>* GetInterstitialToInitList();
  static const std::vector<AdNetwork>* GetRewardedToInitList();
  static const std::vector<AdNetwork>* GetBannerToInitList();

  /// The privacy policy for this application: a partner publisher's own for its identifier
  /// prefix (lower case), else the maker's page.
  static std::string GetPolicyUrl();
};

}  // namespace Tolvenex
