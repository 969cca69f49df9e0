#include "engine/desktop/sdl_event_mapper.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// Looked up for each event and dereferenced directly, so an input state must exist before pointer,
// key or text events, or a focus loss, are handled.
InputState& In() {
  return *Input::State();
}

// Writes `button` only when it returns true. Other buttons, such as the side ones, return false
// and their events are dropped.
bool MouseButton(uint8_t sdlButton, PointerButton& button) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      button = PointerButton::Left;
      return true;
    case SDL_BUTTON_RIGHT:
      button = PointerButton::Right;
      return true;
    case SDL_BUTTON_MIDDLE:
      button = PointerButton::Middle;
      return true;
    default:
      return false;
  }
}

}  // namespace

SdlEventMapper::SdlEventMapper(Engine& engine, std::function<void()> quit)
    : engine_(engine), quit_(std::move(quit)) {}

// Sizes are raised to at least 1, which keeps PixelX and PixelY from dividing by zero when a
// window reports an empty size.
void SdlEventMapper::SetGeometry(Geometry geometry) {
  geometry.windowWidth = std::max(1, geometry.windowWidth);
  geometry.windowHeight = std::max(1, geometry.windowHeight);
  geometry.pixelWidth = std::max(1, geometry.pixelWidth);
  geometry.pixelHeight = std::max(1, geometry.pixelHeight);
  geometry_ = geometry;
}

float SdlEventMapper::PixelX(float x) const {
  // With a 540-unit window over 1080 pixels, x = 100 becomes 200.
  return x * static_cast<float>(geometry_.pixelWidth) / static_cast<float>(geometry_.windowWidth);
}

float SdlEventMapper::PixelY(float y) const {
  // SDL counts y downwards from the top. With 960 units over 1920 pixels the scale is 2, so y = 0
  // gives 1920, y = 100 gives 1720 and y = 960 gives 0.
  const float scale =
      static_cast<float>(geometry_.pixelHeight) / static_cast<float>(geometry_.windowHeight);
  return static_cast<float>(geometry_.pixelHeight) - y * scale;
}

// Finds the finger's slot, or claims one when `down` is set; the slot index is the pointer id. If
// fingers A and B hold 0 and 1 and A lifts, the next finger takes 0 while B keeps 1. An unknown
// finger that is not going down gets -2, which Handle ignores.
int32_t SdlEventMapper::TouchId(SDL_FingerID finger, bool down) {
  for (size_t i = 0; i < touches_.size(); ++i)
    if (touchUsed_[i] && touches_[i] == finger) return static_cast<int32_t>(i);
  if (!down) return -2;
  // Like a phone: a new finger takes the lowest id no finger holds.
  for (size_t i = 0; i < touches_.size(); ++i)
    if (!touchUsed_[i]) {
      touches_[i] = finger;
      touchUsed_[i] = true;
      return static_cast<int32_t>(i);
    }
  touches_.push_back(finger);
  touchUsed_.push_back(true);
  return static_cast<int32_t>(touches_.size() - 1);
}

// Only marks the slot free. Erasing it would shift the later slots and change the ids of fingers
// still held.
void SdlEventMapper::ForgetTouch(SDL_FingerID finger) {
  for (size_t i = 0; i < touches_.size(); ++i)
    if (touchUsed_[i] && touches_[i] == finger) touchUsed_[i] = false;
}

void SdlEventMapper::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      if (quit_) quit_();
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(event.window);
      break;
    case SDL_MOUSEMOTION:
      // Touches arrive as touches; SDL's mouse copies of them would press twice.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      // Kept in SDL's units rather than pixels, so a later wheel event converts it with the
      // geometry of that moment.
      mouseX_ = static_cast<float>(event.motion.x);
      mouseY_ = static_cast<float>(event.motion.y);
      In().PointerMove(kMousePointerId, {PixelX(mouseX_), PixelY(mouseY_)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      PointerButton button;
      if (event.button.which == SDL_TOUCH_MOUSEID || !MouseButton(event.button.button, button))
        break;
      mouseX_ = static_cast<float>(event.button.x);
      mouseY_ = static_cast<float>(event.button.y);
      const Vector2 at{PixelX(mouseX_), PixelY(mouseY_)};
      if (event.type == SDL_MOUSEBUTTONDOWN)
        In().PointerDown(kMousePointerId, at, button);
      else
        In().PointerUp(kMousePointerId, at, button);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // SDL reports reversed values under a flipped ("natural") wheel direction; the sign undoes
      // that, so a preciseY of 1 is passed on as -1.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      In().Scroll(kMousePointerId, {PixelX(mouseX_), PixelY(mouseY_)},
                  {event.wheel.preciseX * flip, event.wheel.preciseY * flip});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool down = event.type == SDL_FINGERDOWN;
      const int32_t id = TouchId(event.tfinger.fingerId, down);
      if (id < 0) break;  // a finger we never saw go down
      // Touch positions are fractions of the window, from the top-left.
      const Vector2 at{event.tfinger.x * static_cast<float>(geometry_.pixelWidth),
                       (1.0f - event.tfinger.y) * static_cast<float>(geometry_.pixelHeight)};
      if (down) {
        In().PointerDown(id, at);
      } else if (event.type == SDL_FINGERMOTION) {
        In().PointerMove(id, at);
      } else {
        In().PointerUp(id, at);
        // The slot is released only after PointerUp has used its id, as the next finger down may
        // take that id over.
        ForgetTouch(event.tfinger.fingerId);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key thus yields one KeyDown. Repeated characters still arrive, through
      // SDL_TEXTINPUT.
      if (event.key.repeat) break;
      const KeyCode key = MapKey(event.key.keysym.sym);
      if (key == KeyCode::None) break;
      if (event.type == SDL_KEYDOWN)
        In().KeyDown(key);
      else
        In().KeyUp(key);
      break;
    }
    case SDL_TEXTINPUT:
      In().Text(event.text.text);
      break;
    default:
      break;
  }
}

void SdlEventMapper::HandleWindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      if (quit_) quit_();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      engine_.SetPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // SDL also sends RESTORED when a maximised window returns to normal size. Without this check
      // that would lift a pause that minimising did not cause.
      if (!minimised_) break;
      minimised_ = false;
      engine_.SetPaused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      engine_.SetFocused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Releases happening elsewhere never reach us: let go of everything now.
      In().ReleaseAll();
      // Sent after the releases, so held buttons and keys are let go before the engine learns that
      // focus is lost.
      engine_.SetFocused(false);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The event's own size is not used: the handler is expected to read both window and drawable
      // sizes and pass them back through SetGeometry.
      if (onResize_) onResize_();
      break;
    default:
      break;
  }
}

KeyCode SdlEventMapper::MapKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

}  // namespace engine
