// ToggleGroup: at most one of its toggles is on; unless allowSwitchOff, exactly one once any
// was on (the first registered is switched on when the group starts with none on).
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public UIBehaviour {
  ENGINE_TYPE(ToggleGroup, UIBehaviour)

 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

  /// Switches every other toggle off (their listeners run when `sendCallback`).
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  /// Without switch-off: one toggle on when there are toggles.
  void EnsureValidState();

  void Start() override { EnsureValidState(); }

  template <class V>
  void Fields(V& v) {
    v("allowSwitchOff", allowSwitchOff_);
  }

 private:
  std::vector<Toggle*> Toggles() const;

  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
