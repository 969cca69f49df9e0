#include "engine/ui/ui_screen.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine::ui {

namespace {
struct ScreenState {
  Vector2 size{1080.0f, 1920.0f};
};
ScreenState fallback;  // with no engine running (pure maths tests)

ScreenState& State() {
  Engine* e = Engine::Current();
  if (!e) return fallback;
  return e->Service<ScreenState>([] { return std::make_shared<ScreenState>(); });
}
}  // namespace

Vector2 UIScreen::size() {
  return State().size;
}

void UIScreen::SetSize(const Vector2& pixels) {
  State().size = {std::max(1.0f, pixels.x), std::max(1.0f, pixels.y)};
}

}  // namespace engine::ui
