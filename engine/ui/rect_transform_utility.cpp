#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint,
                                                              const Camera* /*camera*/,
                                                              Vector2& localPoint) {
  // Pending layout positions have to reach the Transforms before position and direction are read.
  rect.ApplyChain();
  const Transform& t = rect.transform();
  // A ray along +z through the screen point, met with the rect's plane.
  const Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
  const Vector3 normal = t.TransformDirection(Vector3{0, 0, 1});
  const float facing = normal.z;
  // A nearly edge-on plane would mean dividing by almost zero; `localPoint` is then left as it
  // was.
  if (std::fabs(facing) < 1e-6f) return false;
  const Vector3 planePoint = t.position();
  // The ray's direction is (0, 0, 1), so its dot product with the normal is just normal.z. The
  // result may be negative: planes on either side of z = 0 are hit.
  const float along = Vector3::Dot(planePoint - origin, normal) / facing;
  const Vector3 hit{origin.x, origin.y, origin.z + along};
  const Vector3 local = t.InverseTransformPoint(hit);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        const Vector2& screenPoint,
                                                        const Camera* camera) {
  // A rect scaled to nothing has no area; its flattened axis would read 0, inside the rect.
  rect.ApplyChain();
  const Vector3 scale = rect.transform().lossyScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  const Rect r = rect.rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* /*camera*/,
                                                 const Vector3& worldPoint) {
  return {worldPoint.x, worldPoint.y};
}

}  // namespace engine::ui
