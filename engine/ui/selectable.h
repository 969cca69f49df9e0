// Selectable: the base of the widgets the pointer works. It follows the pointer (hover, press)
// and the event system's selection, and shows the resulting state (Normal, Highlighted,
// Pressed, Selected, Disabled) by the transition: a colour tint of the target graphic, a sprite
// of the state shown on its image, or an animator trigger named after the state. A selectable that is not interactable, or under a
// canvas group that is not, shows Disabled and takes no presses.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"
#include "engine/math/color.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Image;

/// What a colour tint drives: the graphics implement it.
class ICrossFadeTarget {
 public:
  virtual ~ICrossFadeTarget() = default;
  virtual void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale,
                              bool useAlpha) = 0;
};

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
  template <class V>
  void Fields(V& v) {
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("selectedColor", selectedColor);
    v("disabledColor", disabledColor);
    v("colorMultiplier", colorMultiplier);
    v("fadeDuration", fadeDuration);
  }
};

struct AnimationTriggers {
  std::string normalTrigger = "Normal";
  std::string highlightedTrigger = "Highlighted";
  std::string pressedTrigger = "Pressed";
  std::string selectedTrigger = "Selected";
  std::string disabledTrigger = "Disabled";
  template <class V>
  void Fields(V& v) {
    v("normalTrigger", normalTrigger);
    v("highlightedTrigger", highlightedTrigger);
    v("pressedTrigger", pressedTrigger);
    v("selectedTrigger", selectedTrigger);
    v("disabledTrigger", disabledTrigger);
  }
};

/// The sprites of the sprite swap; the normal state shows the image's own sprite.
struct SpriteState {
  Ref<Sprite> highlightedSprite;
  Ref<Sprite> pressedSprite;
  Ref<Sprite> selectedSprite;
  Ref<Sprite> disabledSprite;
  template <class V>
  void Fields(V& v) {
    v("highlightedSprite", highlightedSprite);
    v("pressedSprite", pressedSprite);
    v("selectedSprite", selectedSprite);
    v("disabledSprite", disabledSprite);
  }
};

class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  ENGINE_TYPE(Selectable, UIBehaviour)

 public:
  enum class Transition : int32_t { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class SelectionState : int32_t {
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Selected = 3,
    Disabled = 4,
  };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  /// Interactable and allowed by every canvas group above.
  bool IsInteractable() const;
  Transition transition() const { return transition_; }
  void SetTransition(Transition value) { transition_ = value; }
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& value);
  const AnimationTriggers& animationTriggers() const { return animationTriggers_; }
  const SpriteState& spriteState() const { return spriteState_; }
  void SetSpriteState(const SpriteState& value);
  Component* targetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Component* graphic) { targetGraphic_ = graphic; }
  SelectionState currentSelectionState() const;

  /// The animation transition's trigger. The animator connects here; until one does, content
  /// and tests read the triggers from it.
  TypedEvent<std::string>& OnAnimationTrigger() { return animationTrigger_; }

  /// Selects this object in the current event system.
  virtual void Select();

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCanvasGroupChanged() override { EvaluateAndTransition(false); }

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable_);
    v("transition", transition_);
    v("colors", colors_);
    v("animationTriggers", animationTriggers_);
    v("spriteState", spriteState_);
    v("targetGraphic", targetGraphic_);
  }

 protected:
  /// Shows the current state (at once when `instant`).
  void EvaluateAndTransition(bool instant);
  virtual void DoStateTransition(SelectionState state, bool instant);
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  /// What the colour tint drives: the target graphic, or the graphic on the target's object.
  ICrossFadeTarget* FadeTarget() const;
  /// What the sprite swap drives: the target graphic's image, or the image on its object.
  Image* SwapTarget() const;

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  AnimationTriggers animationTriggers_;
  SpriteState spriteState_;
  Ref<Component> targetGraphic_;
  TypedEvent<std::string> animationTrigger_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
  bool shown_ = false;
  SelectionState shownState_ = SelectionState::Normal;
};

}  // namespace engine::ui
