// ParticleEmitParams: what Emit(params, count) sets on each particle instead of the main
// module's start values and the shape. Unset values come from the system as for any emission.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

struct ParticleEmitParams {
  /// In the simulation space. The shape's point is added only with applyShapeToPosition.
  std::optional<Vector3> position;
  bool applyShapeToPosition = false;
  std::optional<Vector3> velocity;
  std::optional<float> startLifetime;
  /// A uniform size; startSize3D wins when both are set.
  std::optional<float> startSize;
  std::optional<Vector3> startSize3D;
  std::optional<Color> startColor;
  std::optional<uint32_t> randomSeed;
};

}  // namespace engine
