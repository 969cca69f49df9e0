// Vector4: four floats, for homogeneous points and matrix rows or columns. == is approximate:
// two vectors are equal when the distance between them is below 1e-5.
#pragma once

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  /// Distance below which two vectors compare equal, and length below which Normalize gives 0.
  static constexpr float kEpsilon = 1e-5f;

  static const Vector4 zero;
  static const Vector4 one;
  static const Vector4 positiveInfinity;
  static const Vector4 negativeInfinity;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
  /// Conversions change the dimension, so they are spelled out.
  constexpr explicit Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr explicit Vector4(const Vector2& v) : x(v.x), y(v.y) {}
  constexpr explicit operator Vector3() const { return {x, y, z}; }
  constexpr explicit operator Vector2() const { return {x, y}; }

  /// 0 is x, 1 is y, 2 is z, 3 is w; any other index reads w.
  constexpr float& operator[](int index) {
    return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
  }
  constexpr float operator[](int index) const {
    return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
  }
  constexpr void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  /// This vector with length 1, or zero when it is shorter than kEpsilon.
  Vector4 normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
  constexpr void Scale(const Vector4& scale) {
    x *= scale.x;
    y *= scale.y;
    z *= scale.z;
    w *= scale.w;
  }

  static Vector4 Normalize(const Vector4& value);
  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }
  static float Distance(const Vector4& a, const Vector4& b);
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
  /// Moves current toward target by at most maxDistanceDelta, never past it.
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
  /// The part of a along b; zero when b is zero.
  static Vector4 Project(const Vector4& a, const Vector4& b);

  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
    v("w", w);
  }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& a) {
  return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vector4 operator*(const Vector4& a, float d) {
  return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator*(float d, const Vector4& a) {
  return a * d;
}
constexpr Vector4 operator/(const Vector4& a, float d) {
  return {a.x / d, a.y / d, a.z / d, a.w / d};
}
constexpr Vector4& operator+=(Vector4& a, const Vector4& b) {
  return a = a + b;
}
constexpr Vector4& operator-=(Vector4& a, const Vector4& b) {
  return a = a - b;
}
constexpr Vector4& operator*=(Vector4& a, float d) {
  return a = a * d;
}
constexpr Vector4& operator/=(Vector4& a, float d) {
  return a = a / d;
}
constexpr bool operator==(const Vector4& a, const Vector4& b) {
  return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}

}  // namespace engine
