// ICanvasRaycastFilter: a component that can refuse pointer hits on its object's descendants
// (masks refuse points outside their area). Every active filter on the hit object and above it
// must agree, up to the canvas.
#pragma once

#include "engine/math/vector2.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(const Vector2& screenPoint,
                                      const Camera* eventCamera) const = 0;
};

}  // namespace engine::ui
