// RandomSource: where the roulette's draws come from: the engine's shared seedable source
// (Engine(), fixed by engine::Random::InitState), or a scripted source in tests.
#pragma once

#include <cstdint>

namespace Data::Boosts {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  /// A uniform integer r with 0 <= r < bound; `bound` is at least 1.
  virtual int64_t Below(int64_t bound) = 0;

  /// The source that draws from engine::Random.
  static RandomSource& Engine();
};

}  // namespace Data::Boosts
