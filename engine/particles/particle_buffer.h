// ParticleBuffer: a system's particles as parallel arrays (one per component), so that the
// per-frame pass over positions and lifetimes reads only what it changes and vectorises.
// Order is birth order; removal keeps it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/particles/particle.h"

namespace engine {

class ParticleBuffer {
 public:
  int32_t size() const { return static_cast<int32_t>(px.size()); }
  void Clear();
  void Truncate(int32_t count);
  void Append(const Particle& particle);
  Particle Read(int32_t index) const;
  void Write(int32_t index, const Particle& particle);

  /// Ages every particle by dt and moves it by its velocity for the part of dt it still lived,
  /// then adds `gravity` times that part to its velocity. A particle that runs out stops where
  /// it ended with 0 left. Returns whether any particle ran out.
  bool Advance(float dt, const Vector3& gravity, int32_t count);
  /// Removes the particles with no lifetime left, keeping the order of the others.
  void RemoveExpired();

  std::vector<float> px, py, pz;
  std::vector<float> vx, vy, vz;
  std::vector<float> remaining, lifetime;
  std::vector<float> sx, sy, sz;
  std::vector<Color> color;
  std::vector<uint32_t> seed;
};

}  // namespace engine
