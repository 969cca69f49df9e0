#include "engine/render/draw_item.h"

#include <algorithm>
#include <cmath>

namespace engine {

SortKey DrawItem::MakeKey(uint32_t camera, int32_t queue, int32_t sortingOrder, bool transparent,
                          uint32_t program, uint32_t material, uint32_t mesh, float depth01) {
  constexpr uint64_t kDepthMax = (uint64_t{1} << kDepthBits) - 1;
  const float clamped = std::isfinite(depth01) ? std::clamp(depth01, 0.0f, 1.0f) : 1.0f;
  const auto depth = static_cast<uint64_t>(clamped * static_cast<float>(kDepthMax));
  const uint64_t p = program & 0x1f, m = material & 0x3ffff, s = mesh & 0x3ffff;
  SortKey key;
  // The signed values are offset so that they order as unsigned ones.
  const auto q = static_cast<uint64_t>(std::clamp(queue, 0, 0xffff));
  const uint64_t order = static_cast<uint32_t>(sortingOrder) ^ 0x80000000u;
  key.high = (uint64_t{std::min(camera, 0xffu)} << 56) | (q << 40) | (order << 8) |
             (transparent ? 1u : 0u);
  // Opaque: a coarse depth first (64 slices of near..far), then program 5, material 18, mesh
  // 18, then the fine depth 17: nearly front to back, so the rasteriser rejects what is hidden,
  // while equal draws in one slice still merge (measured faster than grouping by state first on
  // the game scene, and as fast on a tower of 2,000 pieces). Transparent: far-first depth 22,
  // program 5, material 18, mesh 18.
  key.low = transparent ? ((kDepthMax - depth) << 41) | (p << 36) | (m << 18) | s
                        : ((depth >> 16) << 58) | (p << 53) | (m << 35) | (s << 17) | (depth >> 5);
  return key;
}

}  // namespace engine
