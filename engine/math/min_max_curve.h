// MinMaxCurve: a value of a particle module that is a constant, a random pick between two
// constants, a curve over the particle's or system's normalised time, or a random blend between
// two curves. Evaluate takes the time and, for the two-valued modes, the blend factor (0 gives
// the minimum, 1 the maximum), which the caller draws once per particle.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/math/animation_curve.h"

namespace engine {

enum class ParticleSystemCurveMode : int32_t {
  Constant = 0,
  Curve = 1,
  TwoCurves = 2,
  TwoConstants = 3,
};

struct MinMaxCurve {
  ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
  /// Scales the curve modes' values (not the constants).
  float curveMultiplier = 1.0f;
  AnimationCurve curveMin;
  AnimationCurve curveMax;
  float constantMin = 0.0f;
  float constantMax = 0.0f;

  MinMaxCurve() = default;
  /// One constant.
  MinMaxCurve(float constant_)  // NOLINT(google-explicit-constructor): a number is a curve
      : constantMax(constant_) {}
  /// A random pick between two constants.
  MinMaxCurve(float min, float max)
      : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}
  /// One curve scaled by multiplier.
  MinMaxCurve(float multiplier, AnimationCurve curve)
      : mode(ParticleSystemCurveMode::Curve),
        curveMultiplier(multiplier),
        curveMax(std::move(curve)) {}
  /// A random blend between two curves, scaled by multiplier.
  MinMaxCurve(float multiplier, AnimationCurve min, AnimationCurve max)
      : mode(ParticleSystemCurveMode::TwoCurves),
        curveMultiplier(multiplier),
        curveMin(std::move(min)),
        curveMax(std::move(max)) {}

  /// The constant of the Constant mode (the maximum constant).
  float constant() const { return constantMax; }
  void SetConstant(float value) { constantMax = value; }
  /// The curve of the Curve mode (the maximum curve).
  const AnimationCurve& curve() const { return curveMax; }
  void SetCurve(AnimationCurve value) { curveMax = std::move(value); }

  /// The value at `time` for a blend factor of 1 (the maximum of the two-valued modes).
  float Evaluate(float time) const { return Evaluate(time, 1.0f); }
  /// The value at `time`; the two-valued modes blend their minimum and maximum by lerpFactor
  /// (clamped to 0..1).
  float Evaluate(float time, float lerpFactor) const;

  template <class V>
  void Fields(V& v) {
    v("mode", mode);
    v("curveMultiplier", curveMultiplier);
    v("curveMin", curveMin);
    v("curveMax", curveMax);
    v("constantMin", constantMin);
    v("constantMax", constantMax);
  }
};

}  // namespace engine
