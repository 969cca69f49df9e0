// SdlEventMapper: turns SDL's window and input events into the engine's: closing the window
// quits (through the quit seam the app gives), minimising pauses and restoring resumes, losing
// and regaining the keyboard focus sends focus false and true, and mouse, touch, wheel and keys
// go to the engine's raw input with positions in pixels from the bottom-left corner. It reads
// events only: no SDL call, so tests feed it events they make themselves.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/key_code.h"

namespace engine {

class Engine;

class SdlEventMapper {
 public:
  /// The window in SDL's units (events come in these) and its drawable size in pixels.
  struct Geometry {
    int windowWidth = 1;
    int windowHeight = 1;
    int pixelWidth = 1;
    int pixelHeight = 1;
  };

  SdlEventMapper(Engine& engine, std::function<void()> quit);

  void SetGeometry(Geometry geometry);
  const Geometry& geometry() const { return geometry_; }
  /// Called when the window reports a new size; the owner reads the new geometry then.
  void SetResizeHandler(std::function<void()> onResize) { onResize_ = std::move(onResize); }

  void Handle(const SDL_Event& event);

  static KeyCode MapKey(SDL_Keycode key);

 private:
  void HandleWindow(const SDL_WindowEvent& event);
  /// A mouse position in SDL's units to pixels from the bottom-left.
  float PixelX(float x) const;
  float PixelY(float y) const;
  int32_t TouchId(SDL_FingerID finger, bool down);
  void ForgetTouch(SDL_FingerID finger);

  Engine& engine_;
  std::function<void()> quit_;
  std::function<void()> onResize_;
  Geometry geometry_;
  bool minimised_ = false;
  float mouseX_ = 0.0f, mouseY_ = 0.0f;  // last mouse position, for the wheel
  std::vector<SDL_FingerID> touches_;    // index = engine pointer id; 0 = free slot
  std::vector<bool> touchUsed_;
};

}  // namespace engine
