// UIScreen: the size of the screen the root canvases fill, in pixels: the graphics module's
// Screen (set by the back-end, or a test; without one a portrait phone of 1080 x 1920).
#pragma once

#include "engine/math/vector2.h"

namespace engine::ui {

class UIScreen {
 public:
  static Vector2 size();
  /// Sets the Screen's resolution (rounded to whole pixels; below one pixel taken as one).
  static void SetSize(const Vector2& pixels);
};

}  // namespace engine::ui
