// AdsChallengePanel: pays hard currency for every fixed number of rewarded adverts watched. It
// shows while its advert button is enabled and refreshes after every rewarded advert; adverts
// watched past the goal are not carried over.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/hud/widgets/ads_button.h"

namespace UI {

class AdsChallengePanel : public engine::Behaviour {
  ENGINE_TYPE(AdsChallengePanel, engine::Behaviour)

 public:
  static constexpr std::string_view keyAdsClaimedCount = "AdsChallenge::AdsClaimedCount";

  int32_t adsForClaimCount = 5;
  int32_t rewardAmount = 10;
  engine::Ref<engine::ui::Button> claim;
  engine::Ref<engine::ui::Slider> progressBar;
  engine::Ref<engine::ui::Text> rewardLabel;
  engine::Ref<Buttons::AdsButton> adsSourceButton;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("adsForClaimCount", adsForClaimCount);
    v("rewardAmount", rewardAmount);
    v("claim", claim);
    v("progressBar", progressBar);
    v("rewardLabel", rewardLabel);
    v("adsSourceButton", adsSourceButton);
  }

  /// The completed rewarded adverts already paid out.
  static int32_t AdsClaimedCount();
  static void SetAdsClaimedCount(int32_t value);
  /// The adverts counted towards the goal, at most the goal.
  int32_t Progress() const;
  void UpdateUI();
  void Claim();

  void Start() override;
  void OnEnable() override;
};

}  // namespace UI
