// AnimatorCondition: one test of a transition on a parameter: If and IfNot for bools and
// triggers, Greater and Less for numbers, Equals and NotEqual for integers.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class AnimatorConditionMode : int32_t {
  If = 1,
  IfNot = 2,
  Greater = 3,
  Less = 4,
  Equals = 6,
  NotEqual = 7,
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;

  template <class V>
  void Fields(V& v) {
    v("mode", mode);
    v("parameter", parameter);
    v("threshold", threshold);
  }
};

}  // namespace engine
