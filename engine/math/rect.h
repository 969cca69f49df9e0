// Rect: a 2D rectangle from its corner (x, y) and its size. x and y are the minimum corner for
// a positive size, and setting one edge keeps the opposite edge where it was. Contains takes
// the minimum edges as inside and the maximum edges as outside, so tiled rects never share a
// point; == is exact.
#pragma once

#include "engine/math/vector2.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static const Rect zero;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  constexpr void Set(float newX, float newY, float newWidth, float newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  /// Moves the left edge; the right edge stays.
  constexpr void SetXMin(float value) {
    const float oldXMax = xMax();
    x = value;
    width = oldXMax - x;
  }
  /// Moves the bottom edge; the top edge stays.
  constexpr void SetYMin(float value) {
    const float oldYMax = yMax();
    y = value;
    height = oldYMax - y;
  }
  constexpr void SetXMax(float value) { width = value - x; }
  constexpr void SetYMax(float value) { height = value - y; }

  constexpr Vector2 position() const { return {x, y}; }
  /// Moves the rect; the size stays.
  constexpr void SetPosition(const Vector2& value) {
    x = value.x;
    y = value.y;
  }
  constexpr Vector2 size() const { return {width, height}; }
  /// Resizes from the corner (x, y), which stays.
  constexpr void SetSize(const Vector2& value) {
    width = value.x;
    height = value.y;
  }
  constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  /// Moves the rect so that its centre is here; the size stays.
  constexpr void SetCenter(const Vector2& value) {
    x = value.x - width / 2.0f;
    y = value.y - height / 2.0f;
  }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  /// Moves the minimum corner; the maximum corner stays.
  constexpr void SetMin(const Vector2& value) {
    SetXMin(value.x);
    SetYMin(value.y);
  }
  /// Moves the maximum corner; the minimum corner stays.
  constexpr void SetMax(const Vector2& value) {
    SetXMax(value.x);
    SetYMax(value.y);
  }

  /// Inside from the minimum edges (included) to the maximum edges (excluded). A rect with a
  /// negative size contains nothing unless allowInverse, which reads it the other way round.
  bool Contains(const Vector2& point) const;
  bool Contains(const Vector2& point, bool allowInverse) const;
  /// True when the interiors meet: rects that only touch along an edge do not overlap. With
  /// allowInverse, a negative size spans the other way from (x, y).
  bool Overlaps(const Rect& other) const;
  bool Overlaps(const Rect& other, bool allowInverse) const;

  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  /// The point at these 0..1 coordinates of the rect (clamped to it).
  static Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalizedRectCoordinates);
  /// The 0..1 coordinates of the point in the rect (clamped to 0..1).
  static Vector2 PointToNormalized(const Rect& rect, const Vector2& point);

  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("width", width);
    v("height", height);
  }

  constexpr bool operator==(const Rect&) const = default;
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
