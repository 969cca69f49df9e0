// RectTransformUtility: conversions between screen pixels and rect transforms. With no camera
// (overlay canvases) world x and y are screen pixels; a screen-space camera canvas without a
// camera reads the same way.
#pragma once

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform;

class RectTransformUtility {
 public:
  /// The point of the rect's plane under `screenPoint`, in the rect's local space. False when
  /// the plane cannot be reached (seen edge-on).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                 const Vector2& screenPoint, const Camera* camera,
                                                 Vector2& localPoint);
  /// Whether `screenPoint` falls inside the rect (edges included).
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                           const Camera* camera = nullptr);
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace engine::ui
