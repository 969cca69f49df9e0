// ParticleBurst: a number of particles emitted at once at a time of the emission cycle,
// optionally repeated.
#pragma once

#include <cstdint>

#include "engine/math/min_max_curve.h"

namespace engine {

struct ParticleBurst {
  /// Seconds into the cycle of the first emission.
  float time = 0.0f;
  /// Particles per emission (rounded to the nearest whole number).
  MinMaxCurve count = 30.0f;
  /// Emissions per cycle; 0 repeats for the whole cycle.
  int32_t cycleCount = 1;
  /// Seconds between repeats (at least 0.0001).
  float repeatInterval = 0.01f;
  /// Chance of each emission happening, 0..1.
  float probability = 1.0f;

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("count", count);
    v("cycleCount", cycleCount);
    v("repeatInterval", repeatInterval);
    v("probability", probability);
  }
};

}  // namespace engine
