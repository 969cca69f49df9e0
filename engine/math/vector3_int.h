// Vector3Int: a 3D grid cell or size in 32-bit integers. == is exact.
#pragma once

#include <cstdint>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace engine {

struct Vector3Int {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;

  // Only declared here, because Vector3Int is still incomplete inside its own body; the constexpr
  // definitions follow the struct.
  static const Vector3Int zero;
  static const Vector3Int one;
  static const Vector3Int up;
  static const Vector3Int down;
  static const Vector3Int left;
  static const Vector3Int right;
  static const Vector3Int forward;
  static const Vector3Int back;

  constexpr Vector3Int() = default;
  // z may be left out, so {3, 4} is the cell (3, 4, 0).
  constexpr Vector3Int(int32_t x_, int32_t y_, int32_t z_ = 0) : x(x_), y(y_), z(z_) {}
  /// Conversions change the precision, so they are spelled out.
  constexpr explicit operator Vector3() const {
    // A float holds whole numbers exactly up to 16777216 in size; larger components may be
    // rounded.
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }

  /// 0 is x, 1 is y, 2 is z; any other index reads z.
  constexpr int32_t& operator[](int index) { return index == 0 ? x : (index == 1 ? y : z); }
  // The const form returns a copy, so writing through an index needs a non-const vector.
  constexpr int32_t operator[](int index) const { return index == 0 ? x : (index == 1 ? y : z); }
  constexpr void Set(int32_t newX, int32_t newY, int32_t newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }

  // The squared length is summed in integers and only then becomes a float: (3, 4, 0) gives 25,
  // then 5.
  float magnitude() const { return Mathf::Sqrt(static_cast<float>(sqrMagnitude())); }
  // The products and their sum must fit in int32_t. With the other two at 0, a component may reach
  // 46340, whose square is 2147395600.
  constexpr int32_t sqrMagnitude() const { return x * x + y * y + z * z; }
  constexpr void Scale(const Vector3Int& scale) {
    x *= scale.x;
    y *= scale.y;
    z *= scale.z;
  }
  /// Keeps each component within the same component of min and max.
  constexpr void Clamp(const Vector3Int& min, const Vector3Int& max) {
    x = Mathf::Clamp(x, min.x, max.x);
    y = Mathf::Clamp(y, min.y, max.y);
    z = Mathf::Clamp(z, min.z, max.z);
  }

  static constexpr Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static constexpr Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  // Both points become floats before the subtraction, so the difference and its squares are not
  // bound by the int32_t range as in sqrMagnitude.
  static float Distance(const Vector3Int& a, const Vector3Int& b) {
    return Vector3::Distance(static_cast<Vector3>(a), static_cast<Vector3>(b));
  }
  // Rounds toward negative infinity, so cells keep the same width across zero: -0.5 goes to -1,
  // where a plain cast would give 0.
  static Vector3Int FloorToInt(const Vector3& v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
  }
  static Vector3Int CeilToInt(const Vector3& v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
  }
  /// Halves go to the even neighbour, as Mathf::RoundToInt.
  static Vector3Int RoundToInt(const Vector3& v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
  }

  // Hands each component to the visitor by reference under a fixed name, so a visitor can read or
  // replace the values.
  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
  }

  // Compares x, y and z in turn; != follows from it in C++20.
  constexpr bool operator==(const Vector3Int&) const = default;
};

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
// Multiplies component by component, like the static Scale; it is not a dot or cross product.
constexpr Vector3Int operator*(const Vector3Int& a, const Vector3Int& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// The lowest int32_t has no positive counterpart, so no component may hold it.
constexpr Vector3Int operator-(const Vector3Int& a) {
  return {-a.x, -a.y, -a.z};
}
constexpr Vector3Int operator*(const Vector3Int& a, int32_t d) {
  return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3Int operator*(int32_t d, const Vector3Int& a) {
  return {a.x * d, a.y * d, a.z * d};
}
/// Integer division, rounding toward zero.
constexpr Vector3Int operator/(const Vector3Int& a, int32_t d) {
  // d must not be 0. Negative cells differ from flooring: -7 / 2 gives -3, while FloorToInt of
  // -3.5 gives -4.
  return {a.x / d, a.y / d, a.z / d};
}
constexpr Vector3Int& operator+=(Vector3Int& a, const Vector3Int& b) {
  // The whole sum is built before the assignment, so a and b may be the same object.
  return a = a + b;
}
constexpr Vector3Int& operator-=(Vector3Int& a, const Vector3Int& b) {
  return a = a - b;
}
constexpr Vector3Int& operator*=(Vector3Int& a, int32_t d) {
  return a = a * d;
}

}  // namespace engine
