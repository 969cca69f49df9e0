// Keyframe: one key of an AnimationCurve: a value at a time, with the slopes on its two sides
// (units of value per unit of time) and optional weights. A weight is the share (0..1) of the
// segment's duration that the key's handle spans on that side; a side that is not weighted
// uses 1/3, which makes the segment the plain cubic Hermite.
#pragma once

#include <cstdint>

namespace engine {

/// Which sides of a key use their weights.
enum class WeightedMode : int32_t {
  None = 0,
  In = 1,
  Out = 2,
  Both = 3,
};

struct Keyframe {
  static constexpr float kDefaultWeight = 1.0f / 3.0f;

  float time = 0.0f;
  float value = 0.0f;
  /// Slope arriving at the key; an infinite slope holds the previous key's value (a step).
  float inTangent = 0.0f;
  /// Slope leaving the key; an infinite slope holds this key's value until the next key.
  float outTangent = 0.0f;
  float inWeight = kDefaultWeight;
  float outWeight = kDefaultWeight;
  WeightedMode weightedMode = WeightedMode::None;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_,
                     float inWeight_, float outWeight_)
      : time(time_),
        value(value_),
        inTangent(inTangent_),
        outTangent(outTangent_),
        inWeight(inWeight_),
        outWeight(outWeight_),
        weightedMode(WeightedMode::Both) {}

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
    v("inWeight", inWeight);
    v("outWeight", outWeight);
    v("weightedMode", weightedMode);
  }

  constexpr bool operator==(const Keyframe&) const = default;
};

}  // namespace engine
