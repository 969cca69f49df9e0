// DrawItem: one thing to draw for one camera, reduced to what ordering and batching need. The
// sort key orders a camera's draws bgfx-style, as one integer: opaque before transparent; opaque
// grouped by program, material and mesh (so equal draws sit together and merge into one
// instanced draw) and front to back within a group; transparent strictly back to front, then
// by program, material and mesh so that equal neighbours still merge.
#pragma once

#include <cstdint>

namespace engine {

struct DrawItem {
  uint64_t key = 0;
  uint32_t program = 0;   ///< BuiltinProgram, < 32.
  uint32_t material = 0;  ///< Index of the material in this frame's table, < 2^18.
  uint32_t mesh = 0;      ///< Index of the mesh (and sub-mesh) in this frame's table, < 2^18.
  /// Draws that merge must agree on this too: 0 for renderers whose property block only sets
  /// the colour (the colour travels per instance), a unique value otherwise.
  uint32_t variant = 0;
  uint32_t source = 0;  ///< Index of the renderer this came from, for the caller.
  bool transparent = false;

  static constexpr int kDepthBits = 22;
  /// `depth01` is the distance along the view axis as a fraction of near..far (clamped).
  static uint64_t MakeKey(bool transparent, uint32_t program, uint32_t material, uint32_t mesh,
                          float depth01);
  /// Whether `other` may be drawn in the same instanced draw as this.
  bool MergesWith(const DrawItem& other) const {
    return program == other.program && material == other.material && mesh == other.mesh &&
           variant == other.variant && transparent == other.transparent;
  }
};

}  // namespace engine
