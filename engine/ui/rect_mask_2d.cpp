/*
 * Computes the clipping rectangle from the padded rect and filters pointer hits by the object's
 * rectangle. An inactive mask lets each hit pass, and so does one without a rect transform.
 */
#include "engine/ui/rect_mask_2d.h"

#include <algorithm>
#include <array>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

ENGINE_REGISTER_TYPE(engine::ui::RectMask2D, "Engine.UI.RectMask2D")

namespace engine::ui {

Rect RectMask2D::canvasRect() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  const Rect r = rt->rect();
  const float x0 = r.xMin() + padding_.x, y0 = r.yMin() + padding_.y;
  // Padding wider than the rect collapses it instead of inverting it: for -50..50 with 80 left and
  // 40 right, x0 is 30 and x1 is max(30, 10) = 30.
  const float x1 = std::max(x0, r.xMax() - padding_.z), y1 = std::max(y0, r.yMax() - padding_.w);
  const Matrix4x4& m = transform().localToWorldMatrix();
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool first = true;
  // All four corners are needed, since under rotation any of them can be the outermost.
  for (const Vector3& local :
       {Vector3{x0, y0, 0}, Vector3{x0, y1, 0}, Vector3{x1, y1, 0}, Vector3{x1, y0, 0}}) {
    const Vector3 w = m.MultiplyPoint3x4(local);
    minX = first ? w.x : std::min(minX, w.x);
    minY = first ? w.y : std::min(minY, w.y);
    maxX = first ? w.x : std::max(maxX, w.x);
    maxY = first ? w.y : std::max(maxY, w.y);
    first = false;
  }
  return Rect::MinMaxRect(minX, minY, maxX, maxY);
}

bool RectMask2D::IsRaycastLocationValid(const Vector2& screenPoint,
                                        const Camera* eventCamera) const {
  if (!IsActive()) return true;
  const RectTransform* rt = rectTransform();
  return !rt || RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

}  // namespace engine::ui
