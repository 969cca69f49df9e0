#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/glm_interop.h"

namespace engine {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Degrees wrapped into [0, 360); a tiny negative angle must not round up to 360.
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const float result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = normalized();
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  // With half angles (cx, sx) of the pitch in [-90, 90], q = qy * qx * qz factors into
  //   (w + x, y - z) = (cx + sx) (cos, sin) of (yaw - roll) / 2,
  //   (w - x, y + z) = (cx - sx) (cos, sin) of (yaw + roll) / 2,
  // so both half sums come from atan2 and the pitch from the two scales. Near gimbal lock one
  // pair shrinks and its angle becomes noise, but that angle then hardly moves the rotation,
  // so the result stays accurate right up to the lock (and -q gives the same angles).
  const double plus = (w + x) * (w + x) + (y - z) * (y - z);   // (cx + sx)^2
  const double minus = (w - x) * (w - x) + (y + z) * (y + z);  // (cx - sx)^2
  const double pitch = std::atan2((plus - minus) / 2.0, std::sqrt(plus * minus));
  double halfSum = std::atan2(y + z, w - x);
  double halfDifference = std::atan2(y - z, w + x);
  // At the lock itself, give the whole turn about the vertical to yaw and none to roll.
  constexpr double kLocked = 1e-12;
  if (minus < kLocked) halfSum = halfDifference;
  if (plus < kLocked) halfDifference = halfSum;
  return {WrapDegrees(pitch / kDegToRad), WrapDegrees((halfSum + halfDifference) / kDegToRad),
          WrapDegrees((halfSum - halfDifference) / kDegToRad)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  const Quaternion q = normalized();
  const double halfSine = std::sqrt(std::max(0.0, 1.0 - double{q.w} * q.w));
  angle = static_cast<float>(2.0 * std::acos(std::clamp(double{q.w}, -1.0, 1.0)) / kDegToRad);
  if (halfSine < 1e-6) {
    axis = Vector3::right;
    return;
  }
  axis = Vector3{static_cast<float>(q.x / halfSine), static_cast<float>(q.y / halfSine),
                 static_cast<float>(q.z / halfSine)};
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  const float length = Mathf::Sqrt(Dot(q, q));
  if (length < Mathf::Epsilon) return identity;
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float sqrLength = Dot(q, q);
  if (sqrLength == 0.0f) return q;
  return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  const double hx = x * kDegToRad * 0.5, hy = y * kDegToRad * 0.5, hz = z * kDegToRad * 0.5;
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz expanded, in double so that round trips stay tight.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz),
          static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz),
          static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  const Vector3 unit = axis.normalized();
  if (unit == Vector3::zero) return identity;
  const double half = angle * kDegToRad * 0.5;
  const float s = static_cast<float>(std::sin(half));
  return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero) return identity;
  const Vector3 r = Vector3::Cross(upwards.normalized(), f).normalized();
  if (r == Vector3::zero) return FromToRotation(Vector3::forward, f);
  const Vector3 u = Vector3::Cross(f, r);
  // The basis right, up, forward are the columns of the rotation matrix.
  const glm::mat3 basis(ToGlm(r), ToGlm(u), ToGlm(f));
  return FromGlm(glm::quat_cast(basis)).normalized();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a == Vector3::zero || b == Vector3::zero) return identity;
  const float cosine = Vector3::Dot(a, b);
  if (cosine < -1.0f + kEpsilon) {
    // Opposite directions: any axis across a will do; take the one nearest to right or up.
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
    return AngleAxis(180.0f, axis);
  }
  // Half-way construction: (a x b, 1 + a.b) is twice the rotation's half angle, normalised.
  const Vector3 c = Vector3::Cross(a, b);
  return Normalize({c.x, c.y, c.z, 1.0f + cosine});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  const float cosine = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  if (cosine > 1.0f - kEpsilon) return 0.0f;
  return Mathf::Acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  // glm takes the shorter arc and falls back to a linear blend for nearly equal rotations.
  return FromGlm(glm::slerp(ToGlm(a), ToGlm(b), t)).normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float s = 1.0f - t;
  const float u = t * sign;
  return Normalize({a.x * s + b.x * u, a.y * s + b.y * u, a.z * s + b.z * u, a.w * s + b.w * u});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
