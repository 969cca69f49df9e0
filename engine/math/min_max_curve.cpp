/*
 * Picks the constant or curve that the mode calls for, blending minimum and maximum in the
 * two-valued modes.
 */
#include "engine/math/min_max_curve.h"

#include "engine/math/mathf.h"

namespace engine {

float MinMaxCurve::Evaluate(float time, float lerpFactor) const {
  switch (mode) {
    case ParticleSystemCurveMode::Constant:
      return constantMax;
    case ParticleSystemCurveMode::TwoConstants:
      return Mathf::Lerp(constantMin, constantMax, lerpFactor);
    case ParticleSystemCurveMode::Curve:
      return curveMax.Evaluate(time) * curveMultiplier;
    case ParticleSystemCurveMode::TwoCurves:
      return Mathf::Lerp(curveMin.Evaluate(time), curveMax.Evaluate(time), lerpFactor) *
             curveMultiplier;
  }
  // Reached only when mode holds a number outside the four enumerators.
  return constantMax;
}

}  // namespace engine
