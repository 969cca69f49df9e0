#include "engine/input/input.h"

#include <memory>

#include "engine/core/engine.h"

namespace engine {
namespace {

// Applies one of Pointer's button tests, passed as a member function, to the mouse. The range
// check comes before the cast because the number is used directly as a PointerButton value; a
// mouse not yet seen counts as not pressed.
bool MouseButton(int button, bool (Pointer::*test)(PointerButton) const) {
  if (button < 0 || button > 2) return false;
  const Pointer* mouse = Input::FindPointer(kMousePointerId);
  return mouse && (mouse->*test)(static_cast<PointerButton>(button));
}

}  // namespace

InputState* Input::State() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  // The engine is captured by value as a pointer, and the factory ties the new state to that
  // engine.
  return &engine->Service<InputState>([engine] { return std::make_shared<InputState>(*engine); });
}

std::span<const PointerEvent> Input::pointerEvents() {
  InputState* s = State();
  return s ? s->pointerEvents() : std::span<const PointerEvent>{};
}

std::span<const Pointer> Input::pointers() {
  InputState* s = State();
  return s ? s->pointers() : std::span<const Pointer>{};
}

const Pointer* Input::FindPointer(int32_t pointerId) {
  InputState* s = State();
  return s ? s->FindPointer(pointerId) : nullptr;
}

bool Input::GetKey(KeyCode key) {
  InputState* s = State();
  return s && s->GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
  InputState* s = State();
  return s && s->GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
  InputState* s = State();
  return s && s->GetKeyUp(key);
}

bool Input::GetMouseButton(int button) {
  return MouseButton(button, &Pointer::IsHeld);
}

bool Input::GetMouseButtonDown(int button) {
  return MouseButton(button, &Pointer::WasPressed);
}

bool Input::GetMouseButtonUp(int button) {
  return MouseButton(button, &Pointer::WasReleased);
}

Vector2 Input::mousePosition() {
  const Pointer* mouse = FindPointer(kMousePointerId);
  return mouse ? mouse->position : Vector2{};
}

Vector2 Input::mouseScrollDelta() {
  const Pointer* mouse = FindPointer(kMousePointerId);
  return mouse ? mouse->scrollDelta : Vector2{};
}

int Input::touchCount() {
  int count = 0;
  // Without an engine the span is empty, so the count stays 0.
  for (const Pointer& p : pointers())
    if (p.isTouch()) ++count;
  return count;
}

Vector3 Input::acceleration() {
  InputState* s = State();
  return s ? s->acceleration() : Vector3{};
}

std::string Input::inputString() {
  InputState* s = State();
  return s ? s->inputString() : std::string{};
}

}  // namespace engine
