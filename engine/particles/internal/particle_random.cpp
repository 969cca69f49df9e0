/*
 * Expands a 32-bit seed into four state words, steps them with shifts and xors, and derives the
 * floats and directions from that one stream, so the order of calls decides the results.
 */
#include "engine/particles/internal/particle_random.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine::particles_internal {

void ParticleRandom::Seed(uint32_t seed) {
  uint64_t z = seed;
  for (uint32_t& word : s_) {
    z += 0x9E3779B97F4A7C15ull;
    uint64_t m = z;
    m = (m ^ (m >> 30)) * 0xBF58476D1CE4E5B9ull;
    m = (m ^ (m >> 27)) * 0x94D049BB133111EBull;
    word = static_cast<uint32_t>(m ^ (m >> 31));
  }
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never moves
}

uint32_t ParticleRandom::NextUInt() {
  uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
  return s_[3];
}

float ParticleRandom::Value01() {
  // 24 bits: every value is exact in a float and below 1.
  return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f);
}

Vector3 ParticleRandom::OnUnitSphere() {
  // Equal steps in z cover equal areas of a sphere, so a uniform height and a uniform angle give
  // uniform directions without rejecting any draw.
  const float z = Range(-1.0f, 1.0f);
  const float a = Range(0.0f, 2.0f * Mathf::PI);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace engine::particles_internal
