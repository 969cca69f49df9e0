/*
 * Holds the Vector3 operations that need a root, an angle, a projection or several steps. Angle
 * gives an unsigned size, to which SignedAngle adds a direction, and ProjectOnPlane is what
 * Project leaves over. SmoothDamp advances one time step per call and relies on the caller to
 * carry currentVelocity between calls.
 */
#include "engine/math/vector3.h"

namespace engine {

Vector3 Vector3::Normalize(const Vector3& value) {
  const float length = value.magnitude();
  // The threshold keeps very short vectors from being divided by a length near zero.
  if (length > kEpsilon) return value / length;
  return zero;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
  return (a - b).magnitude();
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
  const Vector3 toTarget = target - current;
  const float sqrDistance = toTarget.sqrMagnitude();
  // The zero test prevents a division by zero below. The sign test matters because the delta is
  // squared: without it, -10 would count as a reach of 10 and jump to target.
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + toTarget / Mathf::Sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
  if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
  return vector;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
  const float sqrLength = Dot(onNormal, onNormal);
  if (sqrLength < Mathf::Epsilon) return zero;
  // Dividing by the squared length lets onNormal have a length other than 1: (2, 3, 0) on (0, 2,
  // 0) is 6 / 4 times the normal, or (0, 3, 0).
  return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
  // A zero normal projects to zero, which leaves vector unchanged.
  return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
  // inNormal must have length 1, as it enters twice: a length of 2 would make the subtracted part
  // four times too large.
  return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // From right to up the cross product is forward, so the result is +90 about forward and -90
  // about back.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // The same spring as Mathf::SmoothDamp; the speed limit applies to the length of the change.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  Vector3 change = current - target;
  const float sqrLength = change.sqrMagnitude();
  // With an infinite maxSpeed the limit is infinite too and this never applies.
  if (sqrLength > maxChange * maxChange) change = change / Mathf::Sqrt(sqrLength) * maxChange;
  target = current - change;
  const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  // Uses the velocity from before the step, as temp does, so it must follow temp and precede any
  // reset.
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Without this test a step could carry output past the real target; landing on it also clears
  // the velocity, so the next call starts from rest.
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    currentVelocity = zero;
  }
  return output;
}

}  // namespace engine
