/*
 * Folds the element levels into the building's level and clears them: a sum of 20 gives 3, 40
 * gives 5.
 */
#include "data/progress/migrator_2.h"

#include <algorithm>

namespace Data::progress {

void Migrator2::Migrate(const std::string& /*buildingName*/, BuildingSlot& slot) {
  int64_t sum = 0;
  for (auto& entry : slot.elements) {
    sum += entry.data->level;
    entry.data->level = 0;
  }
  slot.level = static_cast<int32_t>(std::clamp<int64_t>(sum / 6, 0, 5));
}

}  // namespace Data::progress
