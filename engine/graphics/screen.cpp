/*
 * Holds the screen's size, dpi, safe area and cutouts in a service of the current engine. The safe
 * area and cutouts are worked out from the size and insets at each read, unless an explicit value
 * has been set; resetting that value brings the computed one back.
 */
#include "engine/graphics/screen.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/engine.h"

namespace engine {
namespace {

struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpi = Screen::kDefaultDpi;
  std::optional<Rect> safeArea;
  std::optional<std::vector<Rect>> cutouts;
  float left = 0, top = 0, right = 0, bottom = 0;  // insets
};

// Without an engine the defaults are read and writes go nowhere lasting.
ScreenState& State() {
  static ScreenState detached;
  Engine* engine = Engine::Current();
  if (!engine) {
    detached = ScreenState{};
    return detached;
  }
  return engine->Service<ScreenState>([] { return std::make_shared<ScreenState>(); });
}

}  // namespace

int Screen::width() {
  return State().width;
}

int Screen::height() {
  return State().height;
}

float Screen::dpi() {
  return State().dpi;
}

Rect Screen::safeArea() {
  const ScreenState& s = State();
  if (s.safeArea) return *s.safeArea;
  const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  // Clamping keeps the corner on the screen when an inset exceeds it. The y axis runs upwards
  // here: 1000 by 2000 with top 100 and bottom 50 gives x 0, y 50, width 1000, height 1850.
  const float x = std::min(s.left, w), y = std::min(s.bottom, h);
  return Rect(x, y, std::max(0.0f, w - x - s.right), std::max(0.0f, h - y - s.top));
}

std::vector<Rect> Screen::cutouts() {
  const ScreenState& s = State();
  // An explicitly set empty list counts as set and means no cutouts, even with a top inset.
  if (s.cutouts) return *s.cutouts;
  if (s.top <= 0.0f) return {};
  const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  const float top = std::min(s.top, h);
  // One cutout is assumed in the middle third of the top edge: 900 by 2000 with a top inset of 60
  // gives x 300, y 1940, width 300, height 60.
  return {Rect(w / 3.0f, h - top, w / 3.0f, top)};
}

void Screen::SetResolution(int width, int height) {
  ScreenState& s = State();
  // At least one pixel each way, so zero or negative sizes are not stored.
  s.width = std::max(1, width);
  s.height = std::max(1, height);
}

void Screen::SetDpi(float dpi) {
  State().dpi = dpi;
}

void Screen::SetSafeArea(const Rect& area) {
  State().safeArea = area;
}

void Screen::ResetSafeArea() {
  State().safeArea.reset();
}

void Screen::SetCutouts(std::vector<Rect> cutouts) {
  State().cutouts = std::move(cutouts);
}

void Screen::ResetCutouts() {
  State().cutouts.reset();
}

void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
  ScreenState& s = State();
  // NaN fails every comparison: std::max keeps the 0 then.
  s.left = std::max(0.0f, left);
  // The 0 has to stay the first argument, since std::max returns its first one when the comparison
  // fails.
  s.top = std::max(0.0f, top);
  s.right = std::max(0.0f, right);
  s.bottom = std::max(0.0f, bottom);
}

}  // namespace engine
