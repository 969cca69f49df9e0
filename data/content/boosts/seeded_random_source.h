// SeededRandomSource: a RandomSource on a Mersenne twister, the same draws for the same seed.
#pragma once

#include <cstdint>
#include <random>

#include "data/content/boosts/random_source.h"

namespace Data::Boosts {

class SeededRandomSource : public RandomSource {
 public:
  explicit SeededRandomSource(uint32_t seed) : engine_(seed) {}

  int64_t Below(int64_t bound) override;

  /// The process-wide source of draws that name none, seeded once from the system.
  static SeededRandomSource& Shared();

 private:
  std::mt19937 engine_;
};

}  // namespace Data::Boosts
