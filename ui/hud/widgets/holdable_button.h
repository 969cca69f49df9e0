// HoldableButton: a press-and-hold button with three states. Pressing it (while interactable)
// holds it until the pointer is released, leaves it or drops a drag on it; the element rows
// repeat purchases while it is held. Every change of state raises OnStateChanged and OnHold
// once and fires the animator trigger named after the new state.
#pragma once

#include <cstdint>

#include "engine/animation/animator.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"

namespace Common::UI {

class HoldableButton : public engine::ui::UIBehaviour,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IPointerUpHandler,
                       public engine::ui::IPointerEnterHandler,
                       public engine::ui::IPointerExitHandler,
                       public engine::ui::IDropHandler {
  ENGINE_TYPE(HoldableButton, engine::ui::UIBehaviour)

 public:
  enum class SelectionState : int32_t { Normal = 0, Pressed = 1, Disabled = 2 };

  engine::TypedEvent<SelectionState> OnStateChanged;
  /// True exactly when the new state is Pressed.
  engine::TypedEvent<bool> OnHold;
  /// Receives a trigger named after each new state ("Normal", "Pressed", "Disabled").
  engine::Ref<engine::Animator> animator;

  template <class V>
  void Fields(V& v) {
    v("OnHold", OnHold);
    v("animator", animator);
    v("interactable", interactable_);
  }

  SelectionState State() const { return state_; }
  bool Interactable() const { return interactable_; }
  /// Becoming interactable turns Disabled into Normal; becoming not interactable turns Normal
  /// into Disabled (a held button stays Pressed until released).
  void SetInteractable(bool value);

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
  void OnPointerExit(engine::ui::PointerEventData& eventData) override;
  void OnDrop(engine::ui::PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetState(SelectionState s);
  void GoUp() { SetState(interactable_ ? SelectionState::Normal : SelectionState::Disabled); }
  void GoDown() { SetState(interactable_ ? SelectionState::Pressed : SelectionState::Disabled); }
  /// Whether the primary pointer is held over this object right now.
  bool HeldOverThis() const;

  SelectionState state_ = SelectionState::Normal;
  bool interactable_ = true;
};

}  // namespace Common::UI
