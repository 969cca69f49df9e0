// Where a test presses a UI element, and what lies over what: its rect in screen pixels.
#pragma once

#include <array>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"

namespace testing_support {

inline engine::Rect ScreenRect(const engine::ui::RectTransform& rect) {
  std::array<engine::Vector3, 4> corners;
  rect.GetWorldCorners(corners);
  return engine::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

inline engine::Vector2 RectCentre(const engine::ui::RectTransform& rect) {
  return ScreenRect(rect).center();
}

}  // namespace testing_support
