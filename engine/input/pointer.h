// Pointer: the state of one pointer in the current frame: where it is, how far it moved since
// the previous frame, which buttons are held and which changed in this frame.
#pragma once

#include <cstdint>

#include "engine/input/pointer_event.h"
#include "engine/math/vector2.h"

namespace engine {

struct Pointer {
  int32_t pointerId = kMousePointerId;
  Vector2 position;
  Vector2 delta;          ///< Movement since the previous frame.
  Vector2 scrollDelta;    ///< Wheel movement of this frame.
  uint32_t held = 0;      ///< One bit per PointerButton.
  uint32_t pressed = 0;   ///< Buttons that went down in this frame.
  uint32_t released = 0;  ///< Buttons that went up in this frame.

  static constexpr uint32_t Bit(PointerButton b) { return 1u << static_cast<uint32_t>(b); }
  bool IsHeld(PointerButton b = PointerButton::Left) const { return held & Bit(b); }
  bool WasPressed(PointerButton b = PointerButton::Left) const { return pressed & Bit(b); }
  bool WasReleased(PointerButton b = PointerButton::Left) const { return released & Bit(b); }
  bool isTouch() const { return pointerId != kMousePointerId; }
};

}  // namespace engine
