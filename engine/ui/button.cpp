/*
 * Routes left clicks and clicks by code through Press, which raises onClick only while the button
 * is active, enabled and interactable.
 */
#include "engine/ui/button.h"

ENGINE_REGISTER_TYPE(engine::ui::Button, "Engine.UI.Button")

namespace engine::ui {

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  Press();
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Invoke();
}

}  // namespace engine::ui
