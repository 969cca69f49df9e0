/*
 * Stateless closed-form curves, each computed directly from its parameters without range checks.
 */
#include "foundation/easing/ease.h"

#include <cmath>

namespace Common::Easing {

float Ease::EaseIn(float p) {
  return p * p;
}

float Ease::EaseOut(float p) {
  return -(p - 2.0f) * p;
}

float Ease::BackOut(float t, float force) {
  return (force + 2.0f) * t - (2.0f * force + 1.0f) * t * t + force * t * t * t;
}

float Ease::ElasticOut(float t, float period, float fade) {
  constexpr float kTwoPi = 6.2831855f;
  // The quarter-period shift makes the sine -1 at t = 0, where the curve therefore starts at 0.
  return 1.0f + std::exp(-t * fade) * std::sin((t - period / 4.0f) * kTwoPi / period);
}

float Ease::SaturateAtInfinity(float t, float farT, float farValue) {
  // Chosen so the curve meets farValue at farT: 10 and 0.5 give k = 10, and 1 - 10 / 20 = 0.5.
  // farValue must not be 0.
  const float k = (farT - farT * farValue) / farValue;
  return 1.0f - k / (k + t);
}

}  // namespace Common::Easing
