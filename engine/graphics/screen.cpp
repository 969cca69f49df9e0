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
  std::vector<Rect> cutouts;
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
  return s.safeArea ? *s.safeArea
                    : Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
}

std::vector<Rect> Screen::cutouts() {
  return State().cutouts;
}

void Screen::SetResolution(int width, int height) {
  ScreenState& s = State();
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

}  // namespace engine
