// AdsButton: the button of a rewarded advert. While no advert is ready it stays suspended,
// checking once a frame; the check is the advert wrapper's, reached through
// `IsRewardedVideoAvailable`, which the services connect (unset: no advert is ready).
#pragma once

#include <functional>

#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "ui/hud/widgets/extended_button.h"

namespace UI::Buttons {

class AdsButton : public ExtendedButton {
  ENGINE_TYPE(AdsButton, ExtendedButton)

 public:
  inline static std::function<bool()> IsRewardedVideoAvailable;

  void OnEnable() override;

 private:
  static bool Available() { return IsRewardedVideoAvailable && IsRewardedVideoAvailable(); }
  engine::Routine WaitForAdvert();
};

}  // namespace UI::Buttons
