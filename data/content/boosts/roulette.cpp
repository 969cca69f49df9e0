/*
 * Picks a weighted prize in two passes over the list, one to total the weights and one to find
 * where the draw lands. Both passes must treat negative weights alike, or the draw could run past
 * the last prize.
 */
#include "data/content/boosts/roulette.h"

#include "data/content/boosts/random_source.h"
#include "engine/log/log.h"

namespace Data::Boosts {

Roulette::Prize Roulette::Roll(int32_t& index, RandomSource& random) const {
  if (prizes.empty()) {
    engine::Log::Error("Roulette '" + name() + "' has no prizes to roll");
    index = -1;
    return Prize{};
  }
  // 64 bits, so that weights near the 32-bit limit cannot overflow the sum. Negative weights
  // never load; one set in code counts as 0.
  int64_t sum = 0;
  for (const Prize& prize : prizes)
    sum += prize.outcomesCount > 0 ? prize.outcomesCount : 0;
  if (sum > 0) {
    // With weights 2, 0 and 3 the sum is 5; a draw of 3 passes the first prize and becomes 1,
    // passes the empty second one and lands in the third, index 2.
    int64_t r = random.Below(sum);
    for (size_t i = 0; i < prizes.size(); ++i) {
      const int64_t weight = prizes[i].outcomesCount > 0 ? prizes[i].outcomesCount : 0;
      if (r < weight) {
        index = static_cast<int32_t>(i);
        return prizes[i];
      }
      r -= weight;
    }
  }
  engine::Log::Error("This should not happen");
  // Reached when every weight counts as 0; the list is not empty here, so the bound is at least 1.
  index = static_cast<int32_t>(random.Below(static_cast<int64_t>(prizes.size())));
  return prizes[static_cast<size_t>(index)];
}

Roulette::Prize Roulette::Roll(int32_t& index) const {
  return Roll(index, RandomSource::Engine());
}

void Roulette::Awake() {
  if (prizes.empty()) engine::Log::Error("Roulette '" + name() + "' has no prizes");
}

}  // namespace Data::Boosts

ENGINE_REGISTER_TYPE(Data::Boosts::Roulette, "Data.Boosts.Roulette")
