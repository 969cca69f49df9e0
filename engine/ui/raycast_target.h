// IRaycastTarget: something on a canvas that pointer raycasts can hit (a graphic). The raycaster
// finds them on the objects under each canvas; a target is hit at a screen point when it is a
// raycast target, the point lies inside its rect transform's rectangle, and
// IsRaycastLocationValid agrees (masks and finer shapes refine the hit there). Among hits on
// one canvas, the one drawn last (later in hierarchy order) is on top.
#pragma once

#include "engine/math/vector2.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class IRaycastTarget {
 public:
  virtual ~IRaycastTarget() = default;
  /// Whether pointer hits count at all.
  virtual bool raycastTarget() const = 0;
  /// Refines a hit inside the rect; the default takes the whole rect.
  virtual bool IsRaycastLocationValid(const Vector2& /*screenPoint*/,
                                      const Camera* /*eventCamera*/) const {
    return true;
  }
};

}  // namespace engine::ui
