// RandomStream: one sequence of pseudo-random draws (xoshiro128**, seeded through SplitMix64),
// the same for the same seed on every platform. The engine's shared source (Random) is one of
// these; code that must not disturb the shared sequence, or whose tests fix their own draws,
// keeps its own. It is a standard uniform random bit generator, so <random> and the list
// helpers accept it. Not thread-safe: one stream per thread.
#pragma once

#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class RandomStream {
 public:
  using result_type = uint32_t;

  explicit RandomStream(int32_t seed = 0) { Seed(seed); }

  /// Starts the sequence of `seed` again.
  void Seed(int32_t seed);

  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return UINT32_MAX; }
  /// The next 32 random bits.
  result_type operator()();

  /// A uniform integer r with 0 <= r < bound, without modulo bias; 0 when bound is 0.
  uint64_t Below(uint64_t bound);
  /// A uniform float in 0..1, both ends included.
  float value();
  /// A uniform float between min and max, both included (in either order).
  float Range(float min, float max);
  /// A uniform integer from min (included) to max (excluded); min when they are equal. With
  /// max below min the range is mirrored: from max (excluded) up to min (included).
  int32_t Range(int32_t min, int32_t max);
  /// A uniform point inside the ball of radius 1 (surface included).
  Vector3 insideUnitSphere();
  /// A uniform point on the sphere of radius 1.
  Vector3 onUnitSphere();
  /// A uniform point inside the disc of radius 1 (edge included).
  Vector2 insideUnitCircle();
  /// A uniformly distributed rotation.
  Quaternion rotation();

  bool operator==(const RandomStream&) const = default;

 private:
  uint32_t state_[4] = {};
};

}  // namespace engine
