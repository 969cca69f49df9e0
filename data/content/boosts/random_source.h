// RandomSource: where draws of the game data come from. The engine has no seedable source yet;
// code that draws takes one of these so that tests can fix the draws.
#pragma once

#include <cstdint>

namespace Data::Boosts {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  /// A uniform integer r with 0 <= r < bound; `bound` is at least 1.
  virtual int64_t Below(int64_t bound) = 0;
};

}  // namespace Data::Boosts
