// UIScreen: the size of the screen the root canvases fill, in pixels, and the part of it that is
// safe to draw controls on: the graphics module's Screen (set by the back-end, or a test;
// without one a portrait phone of 1080 x 1920, all of it safe).
#pragma once

#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine::ui {

class UIScreen {
 public:
  static Vector2 size();
  /// In pixels from the bottom-left corner, outside notches and rounded corners.
  static Rect safeArea();
  /// Where the display has no pixels (notches), in pixels from the bottom-left corner.
  static std::vector<Rect> cutouts();
  /// Sets the Screen's resolution (rounded to whole pixels; below one pixel taken as one).
  static void SetSize(const Vector2& pixels);
};

}  // namespace engine::ui
