// ParticleEmissionModule: when a playing system emits on its own: a steady rate over time and
// bursts at times of the cycle. Emit calls work whether or not this is enabled.
#pragma once

#include <vector>

#include "engine/math/min_max_curve.h"
#include "engine/particles/particle_burst.h"

namespace engine {

struct ParticleEmissionModule {
  bool enabled = true;
  /// Particles per second, evaluated over the normalised cycle time.
  MinMaxCurve rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;

  template <class V>
  void Fields(V& v) {
    v("enabled", enabled);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
  }
};

}  // namespace engine
