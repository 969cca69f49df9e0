/*
 * Holds the Vector2 operations that need a square root, an angle or several steps. The
 * interpolating and limiting functions work on squared lengths first and take the root only when a
 * direction is needed. SmoothDamp is the one with state: the caller keeps currentVelocity and
 * passes it back on each step.
 */
#include "engine/math/vector2.h"

namespace engine {

Vector2 Vector2::normalized() const {
  const float length = magnitude();
  if (length > kEpsilon) return *this / length;
  return zero;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
  return (a - b).magnitude();
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta) {
  const Vector2 toTarget = target - current;
  const float sqrDistance = toTarget.sqrMagnitude();
  // Equal points leave here before the division by the distance below. A negative delta is kept
  // out because squaring would lose its sign; it moves current away from target instead. From (0,
  // 0) to (3, 4) with delta 2, 25 exceeds 4 and the result is (1.2, 1.6).
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + toTarget / Mathf::Sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& vector, float maxLength) {
  if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
  return vector;
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
  // Expects a unit normal: (1, -1) against (0, 1) has dot -1 and becomes (1, 1).
  return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the quotient just past 1, where the arc cosine is not a number.
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  // The sign comes from the 2D cross product: (1, 0) to (0, 1) gives 1, hence +90.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // The same spring as Mathf::SmoothDamp; the speed limit applies to the length of the change.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector2 originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  Vector2 change = current - target;
  const float sqrLength = change.sqrMagnitude();
  if (sqrLength > maxChange * maxChange) change = change / Mathf::Sqrt(sqrLength) * maxChange;
  // Moves the working target so that it matches the limited change; originalTarget keeps the real
  // one for the overshoot test.
  target = current - change;
  const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector2 output = target + (change + temp) * decay;
  // A positive dot means output lies beyond the real target as seen from current, so it stops
  // there.
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    currentVelocity = zero;
  }
  return output;
}

}  // namespace engine
