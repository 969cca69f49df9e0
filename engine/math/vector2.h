// Vector2: a 2D point or direction in single precision. == is approximate: two vectors are
// equal when the distance between them is below 1e-5, so small rounding never splits them.
#pragma once

#include "engine/math/mathf.h"

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  /// Distance below which two vectors compare equal, and length below which Normalize gives 0.
  static constexpr float kEpsilon = 1e-5f;
  /// Product of squared lengths below which an angle is taken as 0.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;
  static const Vector2 positiveInfinity;
  static const Vector2 negativeInfinity;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  /// 0 is x, 1 is y; any other index reads y.
  constexpr float& operator[](int index) { return index == 0 ? x : y; }
  constexpr float operator[](int index) const { return index == 0 ? x : y; }
  constexpr void Set(float newX, float newY) {
    x = newX;
    y = newY;
  }

  float magnitude() const { return Mathf::Sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  /// This vector with length 1, or zero when it is shorter than kEpsilon.
  Vector2 normalized() const;
  void Normalize() { *this = normalized(); }
  /// Multiplies component by component.
  constexpr void Scale(const Vector2& scale) {
    x *= scale.x;
    y *= scale.y;
  }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
  }
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  /// The vector turned a quarter counter-clockwise.
  static constexpr Vector2 Perpendicular(const Vector2& direction) {
    return {-direction.y, direction.x};
  }
  static float Distance(const Vector2& a, const Vector2& b);
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
  /// Moves current toward target by at most maxDistanceDelta, never past it.
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  /// The vector shortened to maxLength when it is longer.
  static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
  static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
  /// Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(const Vector2& from, const Vector2& to);
  /// Angle with the sign of the turn: positive counter-clockwise.
  static float SignedAngle(const Vector2& from, const Vector2& to);
  /// Mathf::SmoothDamp for both components at once; maxSpeed limits the length of the change.
  static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
  }

  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
  }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
  return {a.x - b.x, a.y - b.y};
}
/// Component by component, as Scale.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) {
  return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) {
  return {a.x / b.x, a.y / b.y};
}
constexpr Vector2 operator-(const Vector2& a) {
  return {-a.x, -a.y};
}
constexpr Vector2 operator*(const Vector2& a, float d) {
  return {a.x * d, a.y * d};
}
constexpr Vector2 operator*(float d, const Vector2& a) {
  return {a.x * d, a.y * d};
}
constexpr Vector2 operator/(const Vector2& a, float d) {
  return {a.x / d, a.y / d};
}
constexpr Vector2& operator+=(Vector2& a, const Vector2& b) {
  return a = a + b;
}
constexpr Vector2& operator-=(Vector2& a, const Vector2& b) {
  return a = a - b;
}
constexpr Vector2& operator*=(Vector2& a, float d) {
  return a = a * d;
}
constexpr Vector2& operator/=(Vector2& a, float d) {
  return a = a / d;
}
constexpr bool operator==(const Vector2& a, const Vector2& b) {
  return (a - b).sqrMagnitude() < Vector2::kEpsilon * Vector2::kEpsilon;
}

}  // namespace engine
