#include "ui/hud/widgets/holdable_button.h"

#include <vector>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event_data.h"

ENGINE_REGISTER_TYPE(Common::UI::HoldableButton, "Common.UI.HoldableButton")

namespace Common::UI {

namespace {

const char* StateName(HoldableButton::SelectionState s) {
  switch (s) {
    case HoldableButton::SelectionState::Normal:
      return "Normal";
    case HoldableButton::SelectionState::Pressed:
      return "Pressed";
    case HoldableButton::SelectionState::Disabled:
      return "Disabled";
  }
  return "Normal";
}

}  // namespace

void HoldableButton::SetState(SelectionState s) {
  if (s == state_) return;
  state_ = s;
  if (engine::Animator* a = animator.Get()) a->SetTrigger(StateName(s));
  OnStateChanged.Invoke(s);
  OnHold.Invoke(s == SelectionState::Pressed);
}

void HoldableButton::SetInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  if (value && state_ == SelectionState::Disabled) SetState(SelectionState::Normal);
  if (!value && state_ == SelectionState::Normal) SetState(SelectionState::Disabled);
}

void HoldableButton::OnPointerDown(engine::ui::PointerEventData& eventData) {
  if (!interactable_) {
    SetState(SelectionState::Disabled);
    return;
  }
  // Nothing under the button takes the same press.
  eventData.Use();
  SetState(SelectionState::Pressed);
}

void HoldableButton::OnPointerUp(engine::ui::PointerEventData& eventData) {
  if (!eventData.dragging) GoUp();
}

void HoldableButton::OnPointerEnter(engine::ui::PointerEventData& eventData) {
  if (eventData.dragging) GoDown();
}

void HoldableButton::OnPointerExit(engine::ui::PointerEventData&) {
  GoUp();
}

void HoldableButton::OnDrop(engine::ui::PointerEventData&) {
  GoUp();
}

bool HoldableButton::HeldOverThis() const {
  const engine::Pointer* primary = nullptr;
  for (const engine::Pointer& p : engine::Input::pointers()) {
    if (!p.IsHeld()) continue;
    // The mouse, else the first finger.
    if (p.pointerId == engine::kMousePointerId) {
      primary = &p;
      break;
    }
    if (!primary || p.pointerId < primary->pointerId) primary = &p;
  }
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  if (!primary || !events) return false;
  engine::ui::PointerEventData probe;
  probe.pointerId = primary->pointerId;
  probe.position = primary->position;
  std::vector<engine::ui::RaycastResult> hits;
  events->RaycastAll(probe, hits);
  for (const engine::ui::RaycastResult& hit : hits)
    if (hit.gameObject.Get() == &gameObject()) return true;
  return false;
}

void HoldableButton::OnEnable() {
  if (state_ != SelectionState::Disabled && HeldOverThis()) {
    SetState(SelectionState::Pressed);
    return;
  }
  GoUp();
}

void HoldableButton::OnDisable() {
  GoUp();
}

}  // namespace Common::UI
