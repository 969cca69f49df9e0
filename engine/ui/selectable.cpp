/*
 * Pointer and selection events each set a flag and then call EvaluateAndTransition, which derives
 * one state from the flags and shows it if it differs from the state last shown. DoStateTransition
 * carries it out as a tint, a sprite or a trigger. Nothing is shown while the component is
 * inactive; OnEnable forgets the last state and shows the current one at once. Subclasses that
 * override the enable or pointer handlers need to call these versions to keep the state right.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

ENGINE_REGISTER_TYPE(engine::ui::Selectable, "Engine.UI.Selectable")

namespace engine::ui {

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  if (!value) {
    EventSystem* es = EventSystem::current();
    // A widget that can no longer be used must not stay the event system's selection.
    // interactable_ is already false here, so a state evaluated during the deselection is
    // Disabled.
    if (es && es->currentSelectedGameObject() == &gameObject()) es->SetSelectedGameObject(nullptr);
  }
  EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::GroupsAllowInteraction(gameObject());
}

void Selectable::SetSpriteState(const SpriteState& value) {
  spriteState_ = value;
  // The instant form gets past the same-state check, so a new sprite for the state already on show
  // appears right away.
  if (transition_ == Transition::SpriteSwap) EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& value) {
  colors_ = value;
  EvaluateAndTransition(false);
}

// The order is the priority. A press counts only while the pointer is inside: dragged off, a
// pressed widget shows Selected if it holds the selection, otherwise Normal. Selected also wins
// over Highlighted.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
  if (!isActiveAndEnabled()) return;
  const SelectionState state = currentSelectionState();
  // Skips a repeat of the same state, which would restart the fade or fire the trigger again. A
  // cleared shown_ or an instant request goes through regardless.
  if (shown_ && state == shownState_ && !instant) return;
  shown_ = true;
  shownState_ = state;
  DoStateTransition(state, instant);
}

Image* Selectable::SwapTarget() const {
  Component* target = targetGraphic_.Get();
  if (!target) return nullptr;
  if (auto* image = target->As<Image>()) return image;
  return target->gameObject().GetComponent<Image>();
}

ICrossFadeTarget* Selectable::FadeTarget() const {
  Component* target = targetGraphic_.Get();
  if (!target) return nullptr;
  // ICrossFadeTarget is not derived from Component, so the cast has to go by the object's actual
  // type.
  if (auto* fade = dynamic_cast<ICrossFadeTarget*>(target)) return fade;
  // Content names the target by its object (the reference then holds its first component).
  for (const auto& c : target->gameObject().components())
    if (auto* fade = dynamic_cast<ICrossFadeTarget*>(c.get())) return fade;
  return nullptr;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  switch (transition_) {
    case Transition::ColorTint: {
      // This table and the two below are indexed by the number of the SelectionState, so their
      // order must match the enum's.
      const Color* colors[] = {&colors_.normalColor, &colors_.highlightedColor,
                               &colors_.pressedColor, &colors_.selectedColor,
                               &colors_.disabledColor};
      const Color c = *colors[static_cast<int>(state)] * colors_.colorMultiplier;
      if (ICrossFadeTarget* target = FadeTarget())
        target->CrossFadeColor(c, instant ? 0.0f : colors_.fadeDuration, true, true);
      break;
    }
    case Transition::Animation: {
      const std::string* triggers[] = {
          &animationTriggers_.normalTrigger, &animationTriggers_.highlightedTrigger,
          &animationTriggers_.pressedTrigger, &animationTriggers_.selectedTrigger,
          &animationTriggers_.disabledTrigger};
      // Triggers have no duration, so `instant` makes no difference here.
      animationTrigger_.Invoke(*triggers[static_cast<int>(state)]);
      break;
    }
    case Transition::SpriteSwap: {
      // Normal has a null entry, which takes the override off; a state whose sprite is not set
      // passes null as well.
      Sprite* sprites[] = {nullptr, spriteState_.highlightedSprite.Get(),
                           spriteState_.pressedSprite.Get(), spriteState_.selectedSprite.Get(),
                           spriteState_.disabledSprite.Get()};
      if (Image* image = SwapTarget()) image->SetOverrideSprite(sprites[static_cast<int>(state)]);
      break;
    }
    case Transition::None:
      break;
  }
}

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  // A selection made while the event system is already changing its selection is dropped rather
  // than nested.
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  pointerDown_ = true;  // before selecting, so the press shows rather than the selection
  // Only an interactable widget takes the selection, but the press is recorded either way, so it
  // can show once interaction is allowed while the button is still held.
  if (IsInteractable()) Select();
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  // Cleared without asking IsInteractable, so a widget disabled during a press does not stay
  // pressed.
  pointerDown_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnEnable() {
  // Forces the first evaluation through, without a fade from whatever was shown before.
  shown_ = false;
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  // The flags are reset because the matching exit, release or deselect may not arrive while
  // disabled, and a stale one would show after enabling.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  shown_ = false;
  // A disabled widget leaves its image as it found it.
  if (transition_ == Transition::SpriteSwap)
    if (Image* image = SwapTarget()) image->SetOverrideSprite(nullptr);
}

}  // namespace engine::ui
