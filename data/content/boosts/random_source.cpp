/*
 * Adapts the engine's shared generator to RandomSource through one stateless object.
 */
#include "data/content/boosts/random_source.h"

#include "engine/random/random.h"

namespace Data::Boosts {

namespace {

class EngineSource final : public RandomSource {
 public:
  int64_t Below(int64_t bound) override {
    // A negative bound would become huge as unsigned, and 1 allows only 0, so neither draws.
    return bound <= 1
               ? 0
               : static_cast<int64_t>(engine::Random::Shared().Below(static_cast<uint64_t>(bound)));
  }
};

}  // namespace

RandomSource& RandomSource::Engine() {
  static EngineSource source;
  return source;
}

}  // namespace Data::Boosts
