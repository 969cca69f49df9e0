// ConsolePointerArea: a part of the console's window that hands pointer drags, wheel turns and
// hovering to the console (the title bar drags the window, the list scrolls, a toolbar button
// shows its tooltip).
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector2.h"
#include "engine/ui/event_handlers.h"

namespace Tolvenex {

class ConsolePointerArea : public engine::Behaviour,
                           public engine::ui::IBeginDragHandler,
                           public engine::ui::IDragHandler,
                           public engine::ui::IScrollHandler,
                           public engine::ui::IPointerEnterHandler,
                           public engine::ui::IPointerExitHandler {
  ENGINE_TYPE(ConsolePointerArea, engine::Behaviour)

 public:
  /// Pointer movement in screen pixels (y up).
  std::function<void(engine::Vector2)> onDrag;
  /// Wheel turns (y up: away from the user).
  std::function<void(engine::Vector2)> onScroll;
  std::function<void(bool)> onHover;

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnScroll(engine::ui::PointerEventData& eventData) override;
  void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
  void OnPointerExit(engine::ui::PointerEventData& eventData) override;
};

}  // namespace Tolvenex
