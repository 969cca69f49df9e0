// ExtendedButton: a companion of a standard button that reports being enabled and disabled and
// drives the button's "Suspended" look through its animator.
#pragma once

#include <cstdint>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"

namespace UI::Buttons {

class ExtendedButton : public engine::Behaviour {
  ENGINE_TYPE(ExtendedButton, engine::Behaviour)

 public:
  inline static const int32_t propSuspended = engine::Animator::StringToHash("Suspended");

  /// True when the component is enabled, false when it is disabled.
  engine::TypedEvent<bool> OnEnabled;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("OnEnabled", OnEnabled);
  }

  engine::Animator* Animator() const { return animator_.Get(); }
  engine::ui::Button* Button() const { return button_.Get(); }
  bool IsEnabled() const { return isActiveAndEnabled(); }
  /// The animator's "Suspended" parameter; false (and nothing written) without an animator.
  bool Suspended() const;
  void SetSuspended(bool value);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::ui::Button> button_;
};

}  // namespace UI::Buttons
