/*
 * Rounds colour channels to a few bits and packs them into one integer, which serves as both hash
 * and equality test.
 */
#include "foundation/rough_rgba_comparer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/math/mathf.h"

namespace Common {

RoughRGBAComparer::RoughRGBAComparer(int32_t componentBitsCount)
    : shift(static_cast<uint32_t>(std::clamp(componentBitsCount, 1, 8))) {
  ratio = (1u << shift) - 1u;
}

uint32_t RoughRGBAComparer::Channel(float value) const {
  const float clamped = std::isnan(value) ? 0.0f : engine::Mathf::Clamp01(value);
  return static_cast<uint32_t>(engine::Mathf::RoundToInt(clamped * static_cast<float>(ratio)));
}

int32_t RoughRGBAComparer::GetHashCode(const engine::Color& color) const {
  // Red ends up in the highest bits. With shift 4 and ratio 15, opaque red (1, 0, 0, 1) packs to
  // 0xF00F; shift 8 fills all 32 bits.
  uint32_t code = Channel(color.r);
  code = (code << shift) | Channel(color.g);
  code = (code << shift) | Channel(color.b);
  code = (code << shift) | Channel(color.a);
  return std::bit_cast<int32_t>(code);
}

bool RoughRGBAComparer::Equals(const engine::Color& x, const engine::Color& y) const {
  return GetHashCode(x) == GetHashCode(y);
}

}  // namespace Common
