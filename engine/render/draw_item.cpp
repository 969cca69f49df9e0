#include "engine/render/draw_item.h"

#include <algorithm>
#include <cmath>

namespace engine {

uint64_t DrawItem::MakeKey(bool transparent, uint32_t program, uint32_t material, uint32_t mesh,
                           float depth01) {
  constexpr uint64_t kDepthMax = (uint64_t{1} << kDepthBits) - 1;
  const float clamped = std::isfinite(depth01) ? std::clamp(depth01, 0.0f, 1.0f) : 1.0f;
  const auto depth = static_cast<uint64_t>(clamped * static_cast<float>(kDepthMax));
  const uint64_t p = program & 0x1f, m = material & 0x3ffff, s = mesh & 0x3ffff;
  // 1 bit pass | 63 bits: opaque program 5, material 18, mesh 18, depth 22;
  // transparent far-first depth 22, program 5, material 18, mesh 18.
  if (!transparent) return (p << 58) | (m << 40) | (s << 22) | depth;
  return (uint64_t{1} << 63) | ((kDepthMax - depth) << 41) | (p << 36) | (m << 18) | s;
}

}  // namespace engine
