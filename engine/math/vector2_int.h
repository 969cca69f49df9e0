// Vector2Int: a 2D grid point or size in 32-bit integers. == is exact.
#pragma once

#include <cstdint>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

// Arithmetic stays in int32_t throughout, so callers must keep results within its range: signed
// overflow is undefined behaviour.
struct Vector2Int {
  int32_t x = 0;
  int32_t y = 0;

  // Only declared here, since the struct is still incomplete inside its own body; the values
  // follow after it.
  static const Vector2Int zero;
  static const Vector2Int one;
  static const Vector2Int up;
  static const Vector2Int down;
  static const Vector2Int left;
  static const Vector2Int right;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int32_t x_, int32_t y_) : x(x_), y(y_) {}
  /// Conversions change the precision, so they are spelled out.
  constexpr explicit operator Vector2() const {
    return {static_cast<float>(x), static_cast<float>(y)};
  }

  /// 0 is x, 1 is y; any other index reads y.
  constexpr int32_t& operator[](int index) { return index == 0 ? x : y; }
  constexpr int32_t operator[](int index) const { return index == 0 ? x : y; }
  constexpr void Set(int32_t newX, int32_t newY) {
    x = newX;
    y = newY;
  }

  // The sum of squares is formed in integers and converted afterwards, so the range limit of
  // sqrMagnitude applies here too.
  float magnitude() const { return Mathf::Sqrt(static_cast<float>(sqrMagnitude())); }
  // Fits in 32 bits while both components lie within -32767..32767; (32768, 32768) would already
  // need 2^31.
  constexpr int32_t sqrMagnitude() const { return x * x + y * y; }
  constexpr void Scale(const Vector2Int& scale) {
    x *= scale.x;
    y *= scale.y;
  }
  /// Keeps each component within the same component of min and max.
  constexpr void Clamp(const Vector2Int& min, const Vector2Int& max) {
    // Each axis is limited separately: (7, -2) between (0, 0) and (5, 5) becomes (5, 0).
    x = Mathf::Clamp(x, min.x, max.x);
    y = Mathf::Clamp(y, min.y, max.y);
  }

  static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) {
    return {a.x * b.x, a.y * b.y};
  }
  static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  static float Distance(const Vector2Int& a, const Vector2Int& b) {
    // Converting before subtracting avoids integer overflow in the difference, but a float holds
    // integers exactly only up to 2^24, so far-off points lose precision.
    return Vector2::Distance(static_cast<Vector2>(a), static_cast<Vector2>(b));
  }
  // Rounds toward negative infinity, so (-0.5, 1.5) gives (-1, 1).
  static Vector2Int FloorToInt(const Vector2& v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
  }
  // Rounds toward positive infinity, so (-0.5, 1.5) gives (0, 2).
  static Vector2Int CeilToInt(const Vector2& v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)};
  }
  /// Halves go to the even neighbour, as Mathf::RoundToInt.
  static Vector2Int RoundToInt(const Vector2& v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)};
  }

  // Hands the visitor each name with a mutable reference, so a visitor can read or overwrite the
  // components.
  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
  }

  constexpr bool operator==(const Vector2Int&) const = default;
};

// Being inline, these definitions can be included by several translation units without clashing.
inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) {
  return {a.x - b.x, a.y - b.y};
}
// The product by component, not the dot product: (2, 3) * (4, 5) is (8, 15).
constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) {
  return {a.x * b.x, a.y * b.y};
}
constexpr Vector2Int operator-(const Vector2Int& a) {
  return {-a.x, -a.y};
}
constexpr Vector2Int operator*(const Vector2Int& a, int32_t d) {
  return {a.x * d, a.y * d};
}
constexpr Vector2Int operator*(int32_t d, const Vector2Int& a) {
  return {a.x * d, a.y * d};
}
/// Integer division, rounding toward zero.
constexpr Vector2Int operator/(const Vector2Int& a, int32_t d) {
  // (-7, 7) / 2 gives (-3, 3), which differs from flooring on the negative side. d must not be 0.
  return {a.x / d, a.y / d};
}
constexpr Vector2Int& operator+=(Vector2Int& a, const Vector2Int& b) {
  return a = a + b;
}
constexpr Vector2Int& operator-=(Vector2Int& a, const Vector2Int& b) {
  return a = a - b;
}
constexpr Vector2Int& operator*=(Vector2Int& a, int32_t d) {
  return a = a * d;
}

}  // namespace engine
