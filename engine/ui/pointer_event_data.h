// PointerEventData: what the event system knows of one pointer, handed to every handler of a
// pointer event. One instance per pointer id lives for as long as the pointer is known.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_event.h"
#include "engine/math/vector2.h"
#include "engine/ui/raycast_result.h"

namespace engine::ui {

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  /// Marks the event as taken; handlers further on may read it.
  void Use() { used_ = true; }
  bool used() const { return used_; }
  void Reset() { used_ = false; }

 private:
  bool used_ = false;
};

class PointerEventData : public BaseEventData {
 public:
  int32_t pointerId = kMousePointerId;
  PointerButton button = PointerButton::Left;
  Vector2 position;
  /// Movement since the previous frame.
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0.0;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  /// The object the pointer is over (the one that got the last enter).
  Ref<GameObject> pointerEnter;
  /// The object that took the press (a down or click handler), null once released.
  Ref<GameObject> pointerPress;
  /// The object hit at the press, whether or not it handled it.
  Ref<GameObject> rawPointerPress;
  /// The object that takes the drag (a drag handler above the pressed object).
  Ref<GameObject> pointerDrag;
  /// Every object entered, deepest first.
  std::vector<Ref<GameObject>> hovered;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
  bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine::ui
