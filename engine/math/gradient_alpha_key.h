// GradientAlphaKey: an opacity at a time (0..1) of a Gradient.
#pragma once

namespace engine {

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;

  constexpr GradientAlphaKey() = default;
  constexpr GradientAlphaKey(float alpha_, float time_) : alpha(alpha_), time(time_) {}

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("time", time);
  }
};

}  // namespace engine
