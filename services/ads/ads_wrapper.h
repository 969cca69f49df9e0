// AdsWrapper: the game's single door to adverts, on top of the SDK facade: a
// cooldown between interstitials (none within 75 s of the game scene's start),
// the policy switch the UI controller sets, rewarded adverts only while the
// clock is synchronised (rewards are measured on it), the adverts-unavailable
// message otherwise, and the bookkeeping and analytics around completed
// rewarded adverts.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/type_registration.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Utils {

class AdsWrapper : public Tolvenex::Helpers::Singletons::SingletonBehaviour<AdsWrapper> {
  ENGINE_TYPE(AdsWrapper, Tolvenex::Helpers::Singletons::SingletonBehaviour<AdsWrapper>)
 public:
  static constexpr std::string_view keyRewardedVideoImpressionTime =
      "AdsWrapper::RewardedVideoImpressionTime";
  static constexpr std::string_view unavailableMessage = "Message_AdsUnavailable";

  /// Shows the message window of a message identifier (its "_Title" and "_Body"
  /// keys); the UI connects it. Unconnected, the message is only logged.
  inline static std::function<void(const std::string& messageId)> ShowMessage;

  engine::Event OnRewardedVideoSuccess;
  float cooldownDuration = 75.0f;

  template <class V>
  void Fields(V& v) {
    v("cooldownDuration", cooldownDuration);
  }

  void Init() { ResetInterstitialAllowTime(); }
  void ResetInterstitialAllowTime();
  bool IsInterstitialAllowed() const;
  void SetIsInterstitialAllowed(bool value) { isInterstitialAllowed_ = value; }
  /// The policy switch alone, without the cooldown and availability IsInterstitialAllowed adds.
  bool InterstitialPolicy() const { return isInterstitialAllowed_; }
  /// The policy switch alone, without the cooldown and the loaded advert.
  bool IsInterstitialPolicyAllowed() const { return isInterstitialAllowed_; }
  bool IsRewardedVideoAvailable() const;
  static int32_t RewardedVideoImpressionTime();
  static void SetRewardedVideoImpressionTime(int32_t value);
  static int32_t RewardedVideoStarveDuration();
  double InterstitialAllowTime() const { return interstitialAllowTime_; }

  void ShowInterstitial();
  void ShowRewardedVideo(const std::string& place, std::function<void()> onSuccess,
                         std::function<void()> onFail);

 private:
  void RewardedCompleted(const std::string& place, const std::function<void()>& onSuccess);

  bool isInterstitialAllowed_ = true;
  double interstitialAllowTime_ = 0.0;
};

}  // namespace Utils
