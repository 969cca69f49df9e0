// Mathf: the engine's scalar helpers, in single precision like the rest of the game's maths.
// Angles are in degrees unless a name says otherwise; rounding brings halves to the even
// neighbour; conversions to int32_t give INT32_MIN for NaN and values out of range.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159274f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  /// The smallest positive float (a denormal), not the machine epsilon.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
  static constexpr float Rad2Deg = 1.0f / Deg2Rad;

  // Functions of the C library, computed in double and rounded once, so that results do not
  // depend on the quality of libm's float variants.
  static float Sin(float f);
  static float Cos(float f);
  static float Tan(float f);
  static float Asin(float f);
  static float Acos(float f);
  static float Atan(float f);
  static float Atan2(float y, float x);
  static float Sqrt(float f);
  static float Pow(float f, float p);
  static float Exp(float power);
  /// Natural logarithm.
  static float Log(float f);
  static float Log(float f, float base);
  static float Log10(float f);
  static float Floor(float f);
  static float Ceil(float f);

  static constexpr float Abs(float f) { return f < 0.0f ? -f : (f == 0.0f ? 0.0f : f); }
  static constexpr int32_t Abs(int32_t value) { return value < 0 ? -value : value; }
  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
  /// Smallest of the values; 0 for an empty list.
  static float Min(std::initializer_list<float> values);
  static int32_t Min(std::initializer_list<int32_t> values);
  /// Largest of the values; 0 for an empty list.
  static float Max(std::initializer_list<float> values);
  static int32_t Max(std::initializer_list<int32_t> values);

  /// 1 for zero and positive values, -1 for negative ones.
  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr double Clamp(double value, double min, double max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr int32_t Clamp(int32_t value, int32_t min, int32_t max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
  static constexpr double Clamp01(double value) { return Clamp(value, 0.0, 1.0); }

  /// From a to b by t clamped to 0..1.
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr double Lerp(double a, double b, double t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  /// Where value lies between a and b, clamped to 0..1; 0 when a == b.
  static float InverseLerp(float a, float b, float value);

  /// Halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
  static float Round(float f);
  static double Round(double f);
  static int32_t RoundToInt(float f);
  static int32_t FloorToInt(float f);
  static int32_t CeilToInt(float f);

  /// Equal within a millionth of the larger magnitude (or a few denormals near zero).
  static bool Approximately(float a, float b);

  /// t wrapped into 0..length, also for negative t.
  static float Repeat(float t, float length);
  /// t bounced between 0 and length: rises to length, falls back to 0, and so on.
  static float PingPong(float t, float length);

  /// Shortest signed difference from current to target, in (-180, 180].
  static float DeltaAngle(float current, float target);
  /// Lerp along the shortest way round; the result is not wrapped to 0..360.
  static float LerpAngle(float a, float b, float t);
  /// Moves current toward target by at most maxDelta, never past it.
  static float MoveTowards(float current, float target, float maxDelta);
  /// MoveTowards along the shortest way round.
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  /// Hermite ease between from and to, t clamped to 0..1.
  static float SmoothStep(float from, float to, float t);

  /// Critically damped approach to target taking about smoothTime seconds (at least 0.0001).
  /// currentVelocity is the caller's state between calls. The change per call is limited to
  /// maxSpeed * smoothTime, and the result never passes the target (velocity 0 there).
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
  }
  /// SmoothDamp along the shortest way round; the result is not wrapped to 0..360.
  static float SmoothDampAngle(float current, float target, float& currentVelocity,
                               float smoothTime, float maxSpeed, float deltaTime);
  static float SmoothDampAngle(float current, float target, float& currentVelocity,
                               float smoothTime, float deltaTime) {
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
  }

  /// True for 1, 2, 4, ...; false for zero and negative values.
  static constexpr bool IsPowerOfTwo(int32_t value) {
    return value > 0 && (value & (value - 1)) == 0;
  }
  /// Smallest power of two >= value; 0 for values <= 0. Values above 2^30 have none in range
  /// and give INT32_MIN.
  static int32_t NextPowerOfTwo(int32_t value);
  /// The power of two nearest to value, the larger one on a tie; 0 for values <= 0 and 2^30 for
  /// values from 2^30 up.
  static int32_t ClosestPowerOfTwo(int32_t value);
};

}  // namespace engine
