/*
 * Flips a toggle's state and keeps a group's toggles exclusive. Every change asked for through Set
 * stores the new value first, then applies the group rule, then shows the graphic and raises the
 * event. Enabling a toggle registers it with its group and disabling it takes it out, so the
 * group's list follows the enabled toggles. NotifyToggleOn writes the other toggles' state
 * directly, without going back through Set.
 */
#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"
#include "engine/ui/toggle_group.h"

ENGINE_REGISTER_TYPE(engine::ui::Toggle, "Engine.UI.Toggle")
ENGINE_REGISTER_TYPE(engine::ui::ToggleGroup, "Engine.UI.ToggleGroup")

namespace engine::ui {

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(*this);
  group_ = group;
  if (group && isActiveAndEnabled()) {
    group->RegisterToggle(*this);
    if (isOn_) group->NotifyToggleOn(*this);
  }
}

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn_ == value) return;
  isOn_ = value;
  ToggleGroup* g = group_.Get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // This toggle already counts as off here, so AnyTogglesOn sees just the others: switching off
    // the last one on ends with isOn_ true again.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      isOn_ = true;
      g->NotifyToggleOn(*this, sendCallback);
    }
  }
  ShowGraphic();
  if (sendCallback) onValueChanged_.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (GameObject* g = graphic_.Get(); g && g->activeSelf() != isOn_) g->SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) {
    g->RegisterToggle(*this);
    if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(*this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(*this);
  Selectable::OnDisable();
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> live;
  for (const auto& r : toggles_)
    if (Toggle* t = r.Get()) live.push_back(t);
  return live;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  for (const auto& r : toggles_)
    if (r.Get() == &toggle) return;
  toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  // References that no longer resolve are swept out along with the toggle.
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // Toggles() returns a new vector, so a listener that registers or unregisters a toggle does not
  // disturb this loop.
  for (Toggle* t : Toggles()) {
    if (t == &toggle || !t->isOn_) continue;
    // Off directly: the group rule would switch it back on.
    t->isOn_ = false;
    t->ShowGraphic();
    if (sendCallback) t->onValueChanged_.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : Toggles())
    if (t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : Toggles())
    if (t->isOn()) on.push_back(t);
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool allowed = allowSwitchOff_;
  // Lifted for the loop, or Set would switch the last toggle back on.
  allowSwitchOff_ = true;
  for (Toggle* t : Toggles())
    t->Set(false, sendCallback);
  allowSwitchOff_ = allowed;
}

void ToggleGroup::EnsureValidState() {
  std::vector<Toggle*> toggles = Toggles();
  if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles.empty()) toggles.front()->SetIsOn(true);
  std::vector<Toggle*> on = ActiveToggles();
  // The earliest registered wins: with A off, B and C on, B stays on and C goes off.
  if (on.size() > 1) NotifyToggleOn(*on.front());
}

}  // namespace engine::ui
