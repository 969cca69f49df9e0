// UIScreen: the size of the screen the root canvases fill, in pixels. The back-end (or a test)
// sets it; without one it is a portrait phone of 1080 x 1920. It is the UI's one seam to the
// display until the graphics module's Screen is connected here.
#pragma once

#include "engine/math/vector2.h"

namespace engine::ui {

class UIScreen {
 public:
  static Vector2 size();
  /// Sizes below one pixel are taken as one.
  static void SetSize(const Vector2& pixels);
};

}  // namespace engine::ui
