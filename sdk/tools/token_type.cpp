#include "sdk/tools/token_type.h"

#include <array>
#include <string_view>

namespace Tolvenex {

std::string TokenTypeName(TokenType type) {
  static constexpr std::array<std::string_view, 45> kNames = {"Amplitude",
                                                              "Kochava_appGUID_EngineEditor",
                                                              "Kochava_appGUID_iOS",
                                                              "Kochava_appGUID_Android",
                                                              "Kochava_appGUID_WindowsPC",
                                                              "Kochava_appGUID_Linux",
                                                              "Kochava_appGUID_WebGL",
                                                              "Kochava_partnerName",
                                                              "AdMob_Banner",
                                                              "AdMob_Interstitial",
                                                              "AdMob_Rewarded",
                                                              "Engine",
                                                              "Tolvenex_Token",
                                                              "Adcolony_app_id",
                                                              "Adcolony_interstitial",
                                                              "Adcolony_rewarded",
                                                              "Vungle_app_id",
                                                              "Vungle_interstitial",
                                                              "Vungle_rewarded",
                                                              "Facebook_app_id",
                                                              "Facebook_banner",
                                                              "Facebook_interstitial",
                                                              "Chartboost_app_id",
                                                              "Chartboost_app_secret",
                                                              "App_version",
                                                              "Queue_interstitial",
                                                              "Queue_banner",
                                                              "Queue_rewarded",
                                                              "Tapjoy_app_id",
                                                              "Tapjoy_rewarded_id",
                                                              "Ironsource_appkey",
                                                              "Appnext_interstitial_id",
                                                              "Appnext_rewarded_id",
                                                              "Queue_rewarded_for_fill",
                                                              "Queue_interstitial_for_fill",
                                                              "Queue_banner_for_fill",
                                                              "Queue_native",
                                                              "AdMob_Native",
                                                              "Admob_app_id",
                                                              "Mopub_interstitial",
                                                              "Mopub_rewarded",
                                                              "Tenjin",
                                                              "AppsFlyer_key",
                                                              "AppsFlyer_dev",
                                                              "Amplitude_platform"};
  const auto index = static_cast<size_t>(type);
  return index < kNames.size() ? std::string(kNames[index]) : std::string();
}

}  // namespace Tolvenex
