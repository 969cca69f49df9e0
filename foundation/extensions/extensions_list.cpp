/*
 * Holds one generator built on first use from the random device; Seed restarts it with a
 * repeatable sequence.
 */
#include "foundation/extensions/extensions_list.h"

namespace Tolvenex::Helpers::Extensions {

std::mt19937& ExtensionsList::Random() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

void ExtensionsList::Seed(uint32_t seed) {
  Random().seed(seed);
}

}  // namespace Tolvenex::Helpers::Extensions
