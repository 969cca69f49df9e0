/*
 * Draws uniform integers from a seeded engine; a bound of 1 or less gives 0 without advancing the
 * engine.
 */
#include "data/content/boosts/seeded_random_source.h"

namespace Data::Boosts {

int64_t SeededRandomSource::Below(int64_t bound) {
  if (bound <= 1) return 0;
  // Both ends of the distribution are inclusive, hence bound - 1.
  return std::uniform_int_distribution<int64_t>(0, bound - 1)(engine_);
}

SeededRandomSource& SeededRandomSource::Shared() {
  static SeededRandomSource shared(std::random_device{}());
  return shared;
}

}  // namespace Data::Boosts
