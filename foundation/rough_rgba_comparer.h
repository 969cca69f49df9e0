// RoughRGBAComparer: compares colours at reduced precision. Each channel is rounded to a few
// bits and the four are packed into one code; colours are equal when their codes are. Channels
// are clamped to 0..1 first (NaN reads as 0), so HDR or negative values cannot spill into a
// neighbouring channel's bits.
#pragma once

#include <cstdint>

#include "engine/math/color.h"

namespace Common {

class RoughRGBAComparer {
 public:
  /// Bits per channel, clamped to 1..8.
  explicit RoughRGBAComparer(int32_t componentBitsCount);

  int32_t GetHashCode(const engine::Color& color) const;
  bool Equals(const engine::Color& x, const engine::Color& y) const;

  int32_t Shift() const { return static_cast<int32_t>(shift); }
  int32_t Ratio() const { return static_cast<int32_t>(ratio); }

 private:
  uint32_t Channel(float value) const;

  uint32_t ratio;
  uint32_t shift;
};

}  // namespace Common
