#include "ui/hud/widgets/ads_button.h"

ENGINE_REGISTER_TYPE(UI::Buttons::AdsButton, "UI.Buttons.AdsButton")

namespace UI::Buttons {

void AdsButton::OnEnable() {
  ExtendedButton::OnEnable();
  StartCoroutine(WaitForAdvert());
}

engine::Routine AdsButton::WaitForAdvert() {
  if (!Available()) {
    SetSuspended(true);
    while (!Available())
      co_await engine::NextFrame{};
  }
  SetSuspended(false);
}

}  // namespace UI::Buttons
