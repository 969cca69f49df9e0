#include "ui/hud/widgets/extended_button.h"

ENGINE_REGISTER_TYPE(UI::Buttons::ExtendedButton, "UI.Buttons.ExtendedButton")

namespace UI::Buttons {

bool ExtendedButton::Suspended() const {
  const engine::Animator* a = animator_.Get();
  return a && a->GetBool(propSuspended);
}

void ExtendedButton::SetSuspended(bool value) {
  if (engine::Animator* a = animator_.Get()) a->SetBool(propSuspended, value);
}

void ExtendedButton::Awake() {
  animator_ = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
  button_ = engine::Ref<engine::ui::Button>(gameObject().GetComponent<engine::ui::Button>());
}

void ExtendedButton::OnEnable() {
  OnEnabled.Invoke(true);
}

void ExtendedButton::OnDisable() {
  OnEnabled.Invoke(false);
}

}  // namespace UI::Buttons
