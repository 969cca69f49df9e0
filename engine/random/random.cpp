/*
 * Holds the program's shared stream, seeded from the system's random device on first use.
 */
#include "engine/random/random.h"

#include <random>

namespace engine {

RandomStream& Random::Shared() {
  static RandomStream shared(static_cast<int32_t>(std::random_device{}()));
  return shared;
}

}  // namespace engine
