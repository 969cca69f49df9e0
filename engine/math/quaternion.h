// Quaternion: a rotation as a unit quaternion (x, y, z, w). Euler angles are in degrees and
// apply about z first, then x, then y (roll, pitch, yaw), so Euler(0, 90, 0) turns forward into
// right. a * b rotates by b first, then by a. == compares rotations by dot product (equal when
// the dot is above 1 - 1e-6); q and -q are the same rotation but compare unequal.
#pragma once

#include "engine/math/vector3.h"

namespace engine {

struct Quaternion {
  // A default quaternion is the identity rather than all zero, so that a record field read
  // without a value is still a valid rotation.
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr float kEpsilon = 1e-6f;

  static const Quaternion identity;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  constexpr void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  /// The rotation as Euler angles, each in [0, 360). At pitch ±90 the roll is 0 and the yaw
  /// carries the whole turn about the vertical.
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& angles) { *this = Euler(angles); }
  /// This quaternion with length 1; identity when it is (nearly) zero.
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
  void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up) {
    *this = LookRotation(view, up);
  }
  void SetFromToRotation(const Vector3& from, const Vector3& to) {
    *this = FromToRotation(from, to);
  }
  /// The angle in degrees (0..360) and unit axis of the rotation; the axis is right for the
  /// identity.
  void ToAngleAxis(float& angle, Vector3& axis) const;

  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Quaternion Normalize(const Quaternion& q);
  /// The rotation that undoes q.
  static Quaternion Inverse(const Quaternion& q);
  /// Rotation about z by z, then about x by x, then about y by y, in degrees.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& angles) { return Euler(angles.x, angles.y, angles.z); }
  /// Rotation by angle degrees about axis (normalised here); identity for a zero axis.
  static Quaternion AngleAxis(float angle, const Vector3& axis);
  /// The rotation that turns forward into `forward` and up as near to `upwards` as possible.
  /// Identity for a zero forward; when upwards is zero or parallel to forward, the shortest
  /// rotation from forward to `forward`.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
  /// The shortest rotation that turns the direction from into the direction to.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  /// Angle in degrees (0..180) of the rotation from a to b.
  static float Angle(const Quaternion& a, const Quaternion& b);
  /// Spherical interpolation along the shortest arc, t clamped to 0..1.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  /// Normalised linear interpolation along the shortest arc, t clamped to 0..1: cheaper than
  /// Slerp and not at constant speed.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  /// Turns from toward to by at most maxDegreesDelta, never past it.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                  float maxDegreesDelta);

  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
    v("w", w);
  }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

/// Rotation by b, then by a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// The point or direction v rotated by q.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = 2.0f * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}

constexpr Quaternion& operator*=(Quaternion& a, const Quaternion& b) {
  return a = a * b;
}

constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
  return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}

}  // namespace engine
