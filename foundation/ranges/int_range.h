// IntRange: a closed range of 32-bit integers. Its bounds are always ordered: the constructor
// takes them in either order.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Tolvenex::Helpers::Ranges {

struct IntRange {
  constexpr IntRange() = default;
  constexpr IntRange(int32_t aMin, int32_t aMax)
      : min(std::min(aMin, aMax)), max(std::max(aMin, aMax)) {}

  constexpr int32_t Min() const { return min; }
  constexpr int32_t Max() const { return max; }
  /// `targetValue` brought into [Min, Max]; never undefined, even for bounds read out of order.
  constexpr int32_t Clamp(int32_t targetValue) const {
    return targetValue < min ? min : (targetValue > max ? max : targetValue);
  }

  template <class V>
  void Fields(V& v) {
    v("min", min);
    v("max", max);
  }

  int32_t min = 0;
  int32_t max = 0;
};

}  // namespace Tolvenex::Helpers::Ranges
