// GradientColorKey: a colour at a time (0..1) of a Gradient. Its alpha is not used: a
// gradient's alpha comes from its alpha keys.
#pragma once

#include "engine/math/color.h"

namespace engine {

struct GradientColorKey {
  Color color = Color::white;
  float time = 0.0f;

  constexpr GradientColorKey() = default;
  constexpr GradientColorKey(const Color& color_, float time_) : color(color_), time(time_) {}

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("time", time);
  }
};

}  // namespace engine
