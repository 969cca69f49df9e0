// PipelineState: all the fixed-function GL state a pass draws with (depth, blend, face culling,
// winding, colour writes, stencil off), described once and applied whole. Every pass applies
// its own before it draws, so none depends on what an earlier pass (or frame) left behind: a
// sky that leaves culling on, or a mesh pass that leaves blending on, cannot leak.
//
// PipelineCache keeps one immutable state per description for the renderer's life; Apply skips
// only the state it applied itself last since Begin, never state it did not set.
#pragma once

#include <cstdint>
#include <deque>

namespace engine {

enum class CullMode : uint8_t { None, Back, Front };
enum class Winding : uint8_t { Clockwise, CounterClockwise };
enum class BlendState : uint8_t {
  Off,
  Alpha,     ///< source alpha over the destination
  Additive,  ///< added to the destination, weighted by source alpha
  /// Source alpha over the destination's colour; its alpha accumulates coverage (UI).
  AlphaCoverage,
};

struct PipelineDesc {
  bool depthTest = true;  ///< Passes where the stored depth is less than or equal.
  bool depthWrite = true;
  BlendState blend = BlendState::Off;
  CullMode cull = CullMode::Back;
  Winding frontFace = Winding::Clockwise;

  bool operator==(const PipelineDesc&) const = default;
};

class PipelineCache {
 public:
  struct State {
    PipelineDesc desc;
  };

  /// The one state for `desc`; the reference stays valid as long as the cache.
  const State& Get(const PipelineDesc& desc);
  /// From here on the next Apply sets every piece of state again.
  void Begin() { applied_ = nullptr; }
  void Apply(const State& state);

 private:
  std::deque<State> states_;  // few (one per pass kind and material blend), found by a scan
  const State* applied_ = nullptr;
};

}  // namespace engine
