// MinMaxGradient: a colour of a particle module: one colour, a random blend between two
// colours, a gradient over time, a random blend between two gradients, or a random point of one
// gradient. Evaluate takes the time and the blend factor the caller draws once per particle.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/math/color.h"
#include "engine/math/gradient.h"

namespace engine {

enum class ParticleSystemGradientMode : int32_t {
  Color = 0,
  Gradient = 1,
  TwoColors = 2,
  TwoGradients = 3,
  /// The maximum gradient evaluated at the blend factor.
  RandomColor = 4,
};

struct MinMaxGradient {
  ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
  engine::Gradient gradientMin;
  engine::Gradient gradientMax;
  engine::Color colorMin = engine::Color::white;
  engine::Color colorMax = engine::Color::white;

  MinMaxGradient() = default;
  MinMaxGradient(const engine::Color& color_)  // NOLINT(google-explicit-constructor)
      : colorMax(color_) {}
  MinMaxGradient(const engine::Color& min, const engine::Color& max)
      : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}
  MinMaxGradient(engine::Gradient gradient_)  // NOLINT(google-explicit-constructor)
      : mode(ParticleSystemGradientMode::Gradient), gradientMax(std::move(gradient_)) {}
  MinMaxGradient(engine::Gradient min, engine::Gradient max)
      : mode(ParticleSystemGradientMode::TwoGradients),
        gradientMin(std::move(min)),
        gradientMax(std::move(max)) {}

  /// The colour of the Color mode (the maximum colour).
  const engine::Color& color() const { return colorMax; }
  void SetColor(const engine::Color& value) { colorMax = value; }
  /// The gradient of the Gradient mode (the maximum gradient).
  const engine::Gradient& gradient() const { return gradientMax; }
  void SetGradient(engine::Gradient value) { gradientMax = std::move(value); }

  /// The colour at `time` (0..1) for a blend factor of 1.
  engine::Color Evaluate(float time) const { return Evaluate(time, 1.0f); }
  /// The colour at `time`; the two-valued modes blend by lerpFactor (clamped to 0..1).
  engine::Color Evaluate(float time, float lerpFactor) const;

  template <class V>
  void Fields(V& v) {
    v("mode", mode);
    v("gradientMin", gradientMin);
    v("gradientMax", gradientMax);
    v("colorMin", colorMin);
    v("colorMax", colorMax);
  }
};

}  // namespace engine
