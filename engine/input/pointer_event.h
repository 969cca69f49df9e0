// PointerEvent: one raw pointer happening of a frame, in the order the platform reported it.
// The mouse is pointer kMousePointerId; touches carry their own ids from 0 (the lowest free id
// when a finger goes down). Positions are in pixels with the origin at the bottom-left corner
// of the screen.
#pragma once

#include <cstdint>

#include "engine/math/vector2.h"

namespace engine {

inline constexpr int32_t kMousePointerId = -1;

enum class PointerPhase : int32_t {
  Down = 0,    ///< A button was pressed or a finger touched.
  Move = 1,    ///< The pointer moved (pressed or hovering).
  Up = 2,      ///< A button was released or a finger lifted.
  Scroll = 3,  ///< The wheel turned; scrollDelta holds how far.
};

enum class PointerButton : int32_t { Left = 0, Right = 1, Middle = 2 };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Move;
  int32_t pointerId = kMousePointerId;
  Vector2 position;
  PointerButton button = PointerButton::Left;  ///< Down and Up; touches are always Left.
  Vector2 scrollDelta;  ///< Scroll only: x to the right, y away from the user, in wheel steps.
};

}  // namespace engine
