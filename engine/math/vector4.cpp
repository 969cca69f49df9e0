/*
 * Holds the out-of-line Vector4 math, in which a length too small to divide by yields a fixed
 * result: zero from Normalize and Project, the target from MoveTowards.
 */
#include "engine/math/vector4.h"

namespace engine {

Vector4 Vector4::Normalize(const Vector4& value) {
  const float length = value.magnitude();
  if (length > kEpsilon) return value / length;
  return zero;
}

float Vector4::Distance(const Vector4& a, const Vector4& b) {
  return (a - b).magnitude();
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
          a.w + (b.w - a.w) * t};
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target,
                             float maxDistanceDelta) {
  const Vector4 toTarget = target - current;
  const float sqrDistance = toTarget.sqrMagnitude();
  // The zero test also keeps the division below from dividing by 0. A negative maxDistanceDelta
  // skips the arrival test and moves away from target: -3 toward (10, 0, 0, 0) from zero gives
  // (-3, 0, 0, 0).
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + toTarget / Mathf::Sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
  const float sqrLength = Dot(b, b);
  if (sqrLength < Mathf::Epsilon) return zero;
  return b * (Dot(a, b) / sqrLength);
}

}  // namespace engine
