/*
 * Answers the containment, overlap and coordinate-mapping questions of Rect from its four edge
 * accessors. The forms without allowInverse work for a non-negative size; the allowInverse forms
 * deal with negative sizes, either by flipping the comparisons per axis or by rebuilding both
 * rects through Ordered.
 */
#include "engine/math/rect.h"

namespace engine {

namespace {

// The same area with a non-negative size.
Rect Ordered(const Rect& rect) {
  // A rect with x 5 and width -3 has xMin 5 and xMax 2, so it comes back as x 2, width 3.
  return Rect::MinMaxRect(
      Mathf::Min(rect.xMin(), rect.xMax()), Mathf::Min(rect.yMin(), rect.yMax()),
      Mathf::Max(rect.xMin(), rect.xMax()), Mathf::Max(rect.yMin(), rect.yMax()));
}

}  // namespace

bool Rect::Contains(const Vector2& point) const {
  return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

bool Rect::Contains(const Vector2& point, bool allowInverse) const {
  if (!allowInverse) return Contains(point);
  // An inverted axis keeps its own convention: (x, y) still included, the far edge excluded.
  const bool insideX = width < 0.0f ? (point.x <= xMin() && point.x > xMax())
                                    : (point.x >= xMin() && point.x < xMax());
  // Each axis is tested on its own, so a rect may be inverted in height and not in width.
  const bool insideY = height < 0.0f ? (point.y <= yMin() && point.y > yMax())
                                     : (point.y >= yMin() && point.y < yMax());
  return insideX && insideY;
}

bool Rect::Overlaps(const Rect& other) const {
  // The comparisons are strict, yet a zero-size rect lying strictly inside the other still
  // overlaps.
  return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
         other.yMin() < yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
  if (!allowInverse) return Overlaps(other);
  return Ordered(*this).Overlaps(Ordered(other));
}

Vector2 Rect::NormalizedToPoint(const Rect& rect, const Vector2& normalizedRectCoordinates) {
  return {Mathf::Lerp(rect.xMin(), rect.xMax(), normalizedRectCoordinates.x),
          Mathf::Lerp(rect.yMin(), rect.yMax(), normalizedRectCoordinates.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rect, const Vector2& point) {
  return {Mathf::InverseLerp(rect.xMin(), rect.xMax(), point.x),
          Mathf::InverseLerp(rect.yMin(), rect.yMax(), point.y)};
}

}  // namespace engine
