// InputState: the raw input of one engine, fed by the platform back-end (or a test) and read
// by game and UI code through Input. What is fed between two frames (or during a frame) belongs
// to the next frame: a frame sees exactly the events that arrived before it began, each once,
// and the "this frame" views (events, presses, releases, wheel, text) stay the same for the
// whole frame. Held buttons, keys and positions carry over from frame to frame.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/input/pointer.h"
#include "engine/input/pointer_event.h"
#include "engine/math/vector3.h"

namespace engine {

class Engine;

class InputState {
 public:
  explicit InputState(Engine& engine) : engine_(engine) {}

  // Feeding, from the platform back-end or a test.
  void PointerDown(int32_t pointerId, Vector2 position, PointerButton button = PointerButton::Left);
  void PointerMove(int32_t pointerId, Vector2 position);
  void PointerUp(int32_t pointerId, Vector2 position, PointerButton button = PointerButton::Left);
  void Scroll(int32_t pointerId, Vector2 position, Vector2 delta);
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  /// Text typed (UTF-8), for text fields.
  void Text(std::string_view utf8);
  /// Lets go of every held key and button (the window lost the keyboard or the pointer), so
  /// that nothing stays pressed while the application does not see the release.
  void ReleaseAll();
  /// The device's acceleration in g (a phone's sensor; a desktop has none and leaves it zero).
  void SetAcceleration(const Vector3& value) { acceleration_ = value; }

  // Reading: the current frame's view.
  std::span<const PointerEvent> pointerEvents();
  /// The mouse once it has been seen, and every touch that is down or was lifted this frame.
  std::span<const Pointer> pointers();
  /// The pointer with this id, or null.
  const Pointer* FindPointer(int32_t pointerId);
  bool GetKey(KeyCode key);
  bool GetKeyDown(KeyCode key);
  bool GetKeyUp(KeyCode key);
  const std::string& inputString();
  const Vector3& acceleration() const { return acceleration_; }

 private:
  struct Queued {
    int64_t frame = 0;
    enum class Kind { Pointer, KeyDown, KeyUp, Text, ReleaseAll } kind = Kind::Pointer;
    PointerEvent pointer;
    KeyCode key = KeyCode::None;
    std::string text;
  };
  using KeySet = std::array<bool, static_cast<size_t>(KeyCode::Count)>;

  void Enqueue(Queued queued);
  void EnqueuePointer(const PointerEvent& event);
  /// Brings the frame view up to the engine's current frame.
  void Sync();
  void Apply(const Queued& queued, bool thisFrame);
  Pointer& PointerFor(int32_t pointerId);

  Engine& engine_;
  std::vector<Queued> queue_;
  int64_t syncedFrame_ = -1;
  std::vector<PointerEvent> events_;
  std::vector<Pointer> pointers_;
  std::vector<Vector2> frameStart_;  // positions at the start of the frame, beside pointers_
  KeySet held_{}, down_{}, up_{};
  std::string text_;
  Vector3 acceleration_;
};

}  // namespace engine
