// Where a test presses a UI element: the centre of its rect in screen pixels.
#pragma once

#include <array>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"

namespace testing_support {

inline engine::Vector2 RectCentre(const engine::ui::RectTransform& rect) {
  std::array<engine::Vector3, 4> corners;
  rect.GetWorldCorners(corners);
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

}  // namespace testing_support
