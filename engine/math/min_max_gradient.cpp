/*
 * Picks the colour for the mode; the blend factor either mixes two colours or serves as the
 * position in a gradient.
 */
#include "engine/math/min_max_gradient.h"

#include "engine/math/mathf.h"

namespace engine {

Color MinMaxGradient::Evaluate(float time, float lerpFactor) const {
  switch (mode) {
    case ParticleSystemGradientMode::Color:
      return colorMax;
    case ParticleSystemGradientMode::TwoColors:
      return Color::Lerp(colorMin, colorMax, lerpFactor);
    case ParticleSystemGradientMode::Gradient:
      return gradientMax.Evaluate(time);
    case ParticleSystemGradientMode::TwoGradients:
      return Color::Lerp(gradientMin.Evaluate(time), gradientMax.Evaluate(time), lerpFactor);
    case ParticleSystemGradientMode::RandomColor:
      // The factor takes the place of time, which this mode ignores.
      return gradientMax.Evaluate(Mathf::Clamp01(lerpFactor));
  }
  return colorMax;
}

}  // namespace engine
