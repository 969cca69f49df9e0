// Bounds: an axis-aligned box held as its centre and extents (half its size). The constructor
// takes the full size. Contains and Intersects include the faces, so boxes that only touch
// intersect. == is approximate, as for Vector3.
#pragma once

#include <cmath>

#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(const Vector3& center_, const Vector3& size)
      : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  /// Resizes about the centre, which stays.
  constexpr void SetSize(const Vector3& value) { extents = value * 0.5f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  /// Moves the minimum corner; the maximum corner stays.
  constexpr void SetMin(const Vector3& value) { SetMinMax(value, max()); }
  /// Moves the maximum corner; the minimum corner stays.
  constexpr void SetMax(const Vector3& value) { SetMinMax(min(), value); }
  constexpr void SetMinMax(const Vector3& minCorner, const Vector3& maxCorner) {
    extents = (maxCorner - minCorner) * 0.5f;
    center = minCorner + extents;
  }

  /// Grows the box just enough to hold the point.
  void Encapsulate(const Vector3& point);
  /// Grows the box just enough to hold the other box.
  void Encapsulate(const Bounds& other);
  /// Grows the size by amount along every axis (the extents by half of it).
  void Expand(float amount);
  void Expand(const Vector3& amount);
  /// Inside or on a face.
  bool Contains(const Vector3& point) const;
  /// The boxes share at least a point.
  bool Intersects(const Bounds& other) const;
  /// The point of the box nearest to point (point itself when inside).
  Vector3 ClosestPoint(const Vector3& point) const;
  /// Squared distance from the box to point; 0 inside.
  float SqrDistance(const Vector3& point) const;
  /// The smallest axis-aligned box that holds this box after the affine transform `matrix`
  /// (a local box to the world with a local-to-world matrix). Exact for rotation, scale and
  /// translation; a projective row is ignored.
  Bounds TransformedBy(const Matrix4x4& matrix) const;

  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("extents", extents);
  }
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}

inline Bounds Bounds::TransformedBy(const Matrix4x4& m) const {
  // Each world extent is the largest reach of the box along that axis: the sum over the local
  // axes of |m(row, column)| times that local extent. No corners need to be visited.
  // The fields directly: the checked index operator is out of line and a hot loop's cost.
  Bounds result;
  result.center = {m.m00 * center.x + m.m01 * center.y + m.m02 * center.z + m.m03,
                   m.m10 * center.x + m.m11 * center.y + m.m12 * center.z + m.m13,
                   m.m20 * center.x + m.m21 * center.y + m.m22 * center.z + m.m23};
  const Vector3& e = extents;
  result.extents = {
      std::fabs(m.m00) * e.x + std::fabs(m.m01) * e.y + std::fabs(m.m02) * e.z,
      std::fabs(m.m10) * e.x + std::fabs(m.m11) * e.y + std::fabs(m.m12) * e.z,
      std::fabs(m.m20) * e.x + std::fabs(m.m21) * e.y + std::fabs(m.m22) * e.z,
  };
  return result;
}

}  // namespace engine
