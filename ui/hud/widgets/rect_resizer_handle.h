// RectResizerHandle: a drag handle inside a resizable panel. It reports the press, every drag
// step and the release in screen pixels; an axis the handle does not allow keeps the press
// position's coordinate and moves by zero.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector2.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"

namespace UI::ResizeControllers {

class RectResizerHandle : public engine::ui::UIBehaviour,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IDragHandler,
                          public engine::ui::IPointerUpHandler {
  ENGINE_TYPE(RectResizerHandle, engine::ui::UIBehaviour)

 public:
  /// Bit flags.
  enum class Axis : int32_t { None = 0, Horizontal = 1, Vertical = 2 };

  /// The press position.
  engine::TypedEvent<engine::Vector2> OnDragStart;
  /// Position and delta.
  engine::TypedEvent<engine::Vector2, engine::Vector2> OnDragMove;
  /// The release position.
  engine::TypedEvent<engine::Vector2> OnDragFinish;
  /// Both axes by default.
  Axis type = static_cast<Axis>(3);
  engine::Vector2 dragPositionInitial;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("type", type);
  }

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;

 private:
  bool Allows(Axis axis) const {
    return (static_cast<int32_t>(type) & static_cast<int32_t>(axis)) != 0;
  }
  engine::Vector2 Align(engine::Vector2 position) const;
};

}  // namespace UI::ResizeControllers
