/*
 * Passes the UI's screen queries straight to the graphics module's Screen, keeping no copy, and
 * rounds a requested size to whole pixels: 1079.5 becomes 1080.
 */
#include "engine/ui/ui_screen.h"

#include <cmath>

#include "engine/graphics/screen.h"

namespace engine::ui {

Vector2 UIScreen::size() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect UIScreen::safeArea() {
  return Screen::safeArea();
}

std::vector<Rect> UIScreen::cutouts() {
  return Screen::cutouts();
}

void UIScreen::SetSize(const Vector2& pixels) {
  Screen::SetResolution(static_cast<int>(std::lround(pixels.x)),
                        static_cast<int>(std::lround(pixels.y)));
}

}  // namespace engine::ui
