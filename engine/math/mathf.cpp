/*
 * Implements the scalar maths helpers: elementary functions, rounding, wrapping, angles, smoothing
 * and powers of two. The float-to-int roundings all end in ToInt32, which defines the result for
 * values an int32_t cannot hold. Repeat underlies PingPong and DeltaAngle, and the other angle
 * functions use DeltaAngle to take the short way round before handing over to plain arithmetic. No
 * state is kept here; SmoothDamp's velocity belongs to the caller.
 */
#include "engine/math/mathf.h"

#include <cmath>

namespace engine {

namespace {

// The x86 conversion's "integer indefinite": what the game's runtime yields for NaN and
// out-of-range values, and a defined result where a plain cast would be undefined.
int32_t ToInt32(float f) {
  // The negated test also catches NaN, which fails both comparisons. The upper bound is exclusive
  // because 2147483647 has no exact float; the nearest is 2147483648, already out of range.
  if (!(f >= -2147483648.0f && f < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(f);
}

template <class T>
T RoundHalfToEven(T f) {
  const T rounded = std::round(f);
  // f - trunc(f) is exact, so a half is detected without rounding error.
  if (std::fabs(f - std::trunc(f)) == T(0.5)) return T(2) * std::round(f * T(0.5));
  return rounded;
}

}  // namespace

// This and the functions down to Log10 compute in double and narrow once at the end.
float Mathf::Sin(float f) {
  return static_cast<float>(std::sin(double{f}));
}
float Mathf::Cos(float f) {
  return static_cast<float>(std::cos(double{f}));
}
float Mathf::Tan(float f) {
  return static_cast<float>(std::tan(double{f}));
}
float Mathf::Asin(float f) {
  return static_cast<float>(std::asin(double{f}));
}
float Mathf::Acos(float f) {
  return static_cast<float>(std::acos(double{f}));
}
float Mathf::Atan(float f) {
  return static_cast<float>(std::atan(double{f}));
}
float Mathf::Atan2(float y, float x) {
  return static_cast<float>(std::atan2(double{y}, double{x}));
}
float Mathf::Sqrt(float f) {
  return static_cast<float>(std::sqrt(double{f}));
}
float Mathf::Pow(float f, float p) {
  return static_cast<float>(std::pow(double{f}, double{p}));
}
float Mathf::Exp(float power) {
  return static_cast<float>(std::exp(double{power}));
}
float Mathf::Log(float f) {
  return static_cast<float>(std::log(double{f}));
}
float Mathf::Log(float f, float base) {
  return static_cast<float>(std::log(double{f}) / std::log(double{base}));
}
float Mathf::Log10(float f) {
  return static_cast<float>(std::log10(double{f}));
}
float Mathf::Floor(float f) {
  return std::floor(f);
}
float Mathf::Ceil(float f) {
  return std::ceil(f);
}

// An empty list gives 0 in all four list overloads. Otherwise the first value seeds the result, so
// no sentinel is needed.
float Mathf::Min(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float result = *values.begin();
  for (float v : values)
    result = Min(result, v);
  return result;
}

int32_t Mathf::Min(std::initializer_list<int32_t> values) {
  if (values.size() == 0) return 0;
  int32_t result = *values.begin();
  for (int32_t v : values)
    result = Min(result, v);
  return result;
}

float Mathf::Max(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float result = *values.begin();
  for (float v : values)
    result = Max(result, v);
  return result;
}

int32_t Mathf::Max(std::initializer_list<int32_t> values) {
  if (values.size() == 0) return 0;
  int32_t result = *values.begin();
  for (int32_t v : values)
    result = Max(result, v);
  return result;
}

// Equal ends would divide by zero, so they give 0. Descending ranges work too: a = 10, b = 0,
// value = 7.5 gives -2.5 / -10 = 0.25.
float Mathf::InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float Mathf::Round(float f) {
  return RoundHalfToEven(f);
}
double Mathf::Round(double f) {
  return RoundHalfToEven(f);
}
int32_t Mathf::RoundToInt(float f) {
  return ToInt32(Round(f));
}
int32_t Mathf::FloorToInt(float f) {
  return ToInt32(std::floor(f));
}
int32_t Mathf::CeilToInt(float f) {
  return ToInt32(std::ceil(f));
}

// The tolerance scales with the larger magnitude, about 0.001 for values near 1000. The Epsilon
// term takes over near zero, where the relative part vanishes.
bool Mathf::Approximately(float a, float b) {
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

// Using floor rather than truncation brings negative t into range as well: t = -30 with length 360
// gives -30 + 360 = 330.
float Mathf::Repeat(float t, float length) {
  // The clamp catches results of length itself from rounding of tiny negative t.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// One full cycle is twice the length, up and then down: t = 5 with length 3 stays 5 within 0..6,
// and 3 - |5 - 3| = 1.
float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

// The signed shortest turn, above -180 and up to 180. From 350 to 10, -340 repeats to 20; from 10
// to 350, 340 becomes -20. A half turn stays +180.
float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

// The result is not wrapped back: halfway from 350 to 10 is 360, not 0.
float Mathf::LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  // Returning the target within reach prevents overshoot. A negative maxDelta never passes this
  // test, so the value then moves away from the target.
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Within reach the target is returned as given. Otherwise it is re-expressed next to current:
  // from 350 to 10 by 5, MoveTowards heads for 370 and returns 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The cubic 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

// The caller must keep currentVelocity between calls, since each step reads it and writes it back.
float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  // Critically damped spring with omega = 2 / smoothTime, integrated exactly for a constant
  // input; exp(-x) is replaced by a rational approximation that stays accurate for x < 1.
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  // Speed is limited by shortening the distance the spring sees: maxSpeed 10 and smoothTime 0.5
  // allow 5, so moving from 0 towards 100 uses a temporary target of 5. The real one stays in
  // originalTarget for the overshoot test.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // A large step can carry the spring past the target: stop there instead.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    // Leftover velocity would push the next step past the target again.
    currentVelocity = 0.0f;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

int32_t Mathf::NextPowerOfTwo(int32_t value) {
  if (value <= 0) return 0;
  // Subtracting 1 first lets exact powers map to themselves. The shifts then copy the top bit into
  // all lower ones: 9 becomes 8, then 15, then 16, while 8 becomes 7 and returns to 8.
  uint32_t v = static_cast<uint32_t>(value) - 1u;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return static_cast<int32_t>(v + 1u);
}

int32_t Mathf::ClosestPowerOfTwo(int32_t value) {
  if (value <= 0) return 0;
  constexpr int32_t kLargest = 1 << 30;
  // 2^30 is the largest power of two an int32_t holds, so capping here means NextPowerOfTwo is
  // asked only for answers that fit.
  if (value >= kLargest) return kLargest;
  const int32_t next = NextPowerOfTwo(value);
  const int32_t previous = next >> 1;
  // Ties go up: 6 lies 2 from both 4 and 8 and gives 8, while 5 gives 4.
  return (next - value) > (value - previous) ? previous : next;
}

}  // namespace engine
