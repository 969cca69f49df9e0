// ExtensionsList: random picks from lists. Draws come from the generator passed, or from the
// engine's shared source (engine::Random), which engine::Random::InitState fixes.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/random/random.h"

namespace Tolvenex::Helpers::Extensions {

class ExtensionsList {
 public:
  /// An element at a uniformly random index; the default value for an empty list.
  template <class T, std::uniform_random_bit_generator G>
  static T GetRandom(const std::vector<T>& self, G& generator) {
    if (self.empty()) return T{};
    std::uniform_int_distribution<size_t> index(0, self.size() - 1);
    return self[index(generator)];
  }
  template <class T>
  static T GetRandom(const std::vector<T>& self) {
    return GetRandom(self, engine::Random::Shared());
  }

  /// For each index from the first to the last, swaps its element with one at a uniformly
  /// random index of the whole list.
  template <class T, std::uniform_random_bit_generator G>
  static void Shuffle(std::vector<T>& self, G& generator) {
    if (self.empty()) return;
    std::uniform_int_distribution<size_t> index(0, self.size() - 1);
    for (size_t i = 0; i < self.size(); ++i) {
      using std::swap;
      swap(self[i], self[index(generator)]);
    }
  }
  template <class T>
  static void Shuffle(std::vector<T>& self) {
    Shuffle(self, engine::Random::Shared());
  }
};

}  // namespace Tolvenex::Helpers::Extensions
