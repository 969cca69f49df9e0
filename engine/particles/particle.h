// Particle: one particle as read and written through ParticleSystem::GetParticles and
// SetParticles. Positions and velocities are in the system's simulation space.
#pragma once

#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

struct Particle {
  Vector3 position;
  /// Units per second.
  Vector3 velocity;
  /// Seconds the particle was given at birth.
  float startLifetime = 0.0f;
  /// Seconds left; 0 for a particle kept after its end (see ParticleMainModule::keepExpired).
  float remainingLifetime = 0.0f;
  /// Size along each axis; a uniform size has three equal components.
  Vector3 startSize3D = Vector3::one;
  Color startColor = Color::white;
  /// Drawn at birth; keeps a particle's own random choices stable.
  uint32_t randomSeed = 0;

  /// The uniform size (the x component of startSize3D).
  float startSize() const { return startSize3D.x; }
  void SetStartSize(float size) { startSize3D = {size, size, size}; }
};

}  // namespace engine
