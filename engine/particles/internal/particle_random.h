// ParticleRandom: the random stream of one particle system (xorshift128, seeded by splitmix).
// Each system draws from its own stream, so that one system's particles never shift another's
// and a system replays the same particles from the same seed.
#pragma once

#include <cstdint>

#include "engine/math/vector3.h"

namespace engine::particles_internal {

class ParticleRandom {
 public:
  explicit ParticleRandom(uint32_t seed = 0) { Seed(seed); }
  void Seed(uint32_t seed);

  uint32_t NextUInt();
  /// Uniform in [0, 1).
  float Value01();
  /// Uniform in [min, max).
  float Range(float min, float max) { return min + (max - min) * Value01(); }
  /// Uniform on the unit sphere.
  Vector3 OnUnitSphere();

 private:
  uint32_t s_[4];
};

}  // namespace engine::particles_internal
