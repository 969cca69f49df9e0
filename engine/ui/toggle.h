// Toggle: an on/off selectable. A click flips it while interactable; every change raises
// onValueChanged with the new state. In a group, switching one on switches the others off,
// and the last one on cannot be switched off unless the group allows it.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  ENGINE_TYPE(Toggle, Selectable)

 public:
  bool isOn() const { return isOn_; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);
  TypedEvent<bool>& onValueChanged() { return onValueChanged_; }
  /// The object shown while on (the check mark), when set.
  GameObject* graphic() const { return graphic_.Get(); }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("isOn", isOn_);
    v("group", group_);
    v("graphic", graphic_);
    v("onValueChanged", onValueChanged_);
  }

 private:
  friend class ToggleGroup;
  void Set(bool value, bool sendCallback);
  void ShowGraphic();

  bool isOn_ = true;
  Ref<ToggleGroup> group_;
  Ref<GameObject> graphic_;
  TypedEvent<bool> onValueChanged_;
};

}  // namespace engine::ui
