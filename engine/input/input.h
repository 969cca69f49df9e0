// Input: the running engine's raw input, read by game and UI code (the UI's event system turns
// the pointer events into presses, drags and clicks). Every read is the current frame's view
// (see InputState); without a running engine nothing is pressed and no pointer exists.
#pragma once

#include <span>
#include <string>

#include "engine/input/input_state.h"

namespace engine {

class Input {
 public:
  /// The running engine's input state (made on first use); null without a running engine.
  static InputState* State();

  static std::span<const PointerEvent> pointerEvents();
  static std::span<const Pointer> pointers();
  static const Pointer* FindPointer(int32_t pointerId);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// Mouse buttons: 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  /// The mouse's position in pixels from the bottom-left corner (zero before it was seen).
  static Vector2 mousePosition();
  static Vector2 mouseScrollDelta();
  /// Touches that are down or were lifted in this frame.
  static int touchCount();
  static std::string inputString();
  /// The device's acceleration in g; zero on a desktop.
  static Vector3 acceleration();
};

}  // namespace engine
