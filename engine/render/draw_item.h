// DrawItem: one thing to draw for one camera, reduced to what ordering and batching need. The
// sort key orders a frame's draws bgfx-style, as one (128-bit) integer compared as a whole: the
// camera (in drawing order), then the render queue, then the renderer's sortingOrder, then
// opaque before transparent within that; opaque front to back by slices of depth, grouped by
// program, material and mesh within a slice (so that equal draws sit together and merge into
// one instanced draw); transparent strictly back to front, then by program, material and mesh
// so that equal neighbours still merge.
#pragma once

#include <compare>
#include <cstdint>

namespace engine {

struct SortKey {
  uint64_t high = 0;  ///< camera 8 | queue 16 | sortingOrder 32 | transparent 1
  uint64_t low = 0;   ///< the pass's own order (see MakeKey)

  auto operator<=>(const SortKey&) const = default;
};

struct DrawItem {
  SortKey key;
  uint32_t camera = 0;    ///< Index of the camera in the frame's drawing order.
  uint32_t program = 0;   ///< BuiltinProgram, < 32.
  uint32_t material = 0;  ///< Index of the material in the list's table, < 2^18.
  uint32_t mesh = 0;      ///< Index of the mesh (and sub-mesh) in the list's table, < 2^18.
  /// Draws that merge must agree on this too: 0 for renderers whose property block only sets
  /// the colour (the colour travels per instance), a unique value otherwise.
  uint32_t variant = 0;
  uint32_t source = 0;  ///< Index of what this came from, for the list.
  bool transparent = false;
  bool particles = false;

  static constexpr int kDepthBits = 22;
  /// `depth01` is the distance along the view axis as a fraction of near..far (clamped).
  static SortKey MakeKey(uint32_t camera, int32_t queue, int32_t sortingOrder, bool transparent,
                         uint32_t program, uint32_t material, uint32_t mesh, float depth01);
  /// Whether `other` may be drawn in the same instanced draw as this.
  bool MergesWith(const DrawItem& other) const {
    return camera == other.camera && program == other.program && material == other.material &&
           mesh == other.mesh && variant == other.variant && transparent == other.transparent &&
           particles == other.particles;
  }
};

}  // namespace engine
