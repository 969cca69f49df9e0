// Vector3: a 3D point or direction in single precision, in the engine's left-handed space
// (x right, y up, z forward). == is approximate: two vectors are equal when the distance
// between them is below 1e-5, so small rounding never splits them.
#pragma once

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  /// Distance below which two vectors compare equal, and length below which Normalize gives 0.
  static constexpr float kEpsilon = 1e-5f;
  /// Product of squared lengths below which an angle is taken as 0.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 left;
  static const Vector3 right;
  static const Vector3 forward;
  static const Vector3 back;
  static const Vector3 positiveInfinity;
  static const Vector3 negativeInfinity;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  /// Conversions change the dimension, so they are spelled out.
  constexpr explicit Vector3(const Vector2& v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}
  constexpr explicit operator Vector2() const { return {x, y}; }

  /// 0 is x, 1 is y, 2 is z; any other index reads z.
  constexpr float& operator[](int index) { return index == 0 ? x : (index == 1 ? y : z); }
  constexpr float operator[](int index) const { return index == 0 ? x : (index == 1 ? y : z); }
  constexpr void Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }

  float magnitude() const { return Mathf::Sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  /// This vector with length 1, or zero when it is shorter than kEpsilon.
  Vector3 normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
  /// Multiplies component by component.
  constexpr void Scale(const Vector3& scale) {
    x *= scale.x;
    y *= scale.y;
    z *= scale.z;
  }

  static Vector3 Normalize(const Vector3& value);
  static constexpr float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  /// Cross(right, up) is forward.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  static float Distance(const Vector3& a, const Vector3& b);
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
  /// Moves current toward target by at most maxDistanceDelta, never past it.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  /// The vector shortened to maxLength when it is longer.
  static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
  /// The part of vector along onNormal; zero when onNormal is zero.
  static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
  /// The part of vector across the plane through the origin with this normal.
  static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
  static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
  /// Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(const Vector3& from, const Vector3& to);
  /// Angle, positive when Cross(from, to) points along axis (as a rotation about axis by that
  /// angle turns from toward to).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  /// Mathf::SmoothDamp for all components at once; maxSpeed limits the length of the change.
  static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
  }

  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
  }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& a) {
  return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(const Vector3& a, float d) {
  return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator*(float d, const Vector3& a) {
  return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator/(const Vector3& a, float d) {
  return {a.x / d, a.y / d, a.z / d};
}
constexpr Vector3& operator+=(Vector3& a, const Vector3& b) {
  return a = a + b;
}
constexpr Vector3& operator-=(Vector3& a, const Vector3& b) {
  return a = a - b;
}
constexpr Vector3& operator*=(Vector3& a, float d) {
  return a = a * d;
}
constexpr Vector3& operator/=(Vector3& a, float d) {
  return a = a / d;
}
constexpr bool operator==(const Vector3& a, const Vector3& b) {
  return (a - b).sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon;
}

}  // namespace engine
