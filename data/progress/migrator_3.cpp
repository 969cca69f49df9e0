/*
 * Forces the stone's step into 93 to 3002, so 10 becomes 93; without a stone record nothing
 * changes.
 */
#include "data/progress/migrator_3.h"

#include <algorithm>

#include "data/progress/stone_record.h"

namespace Data::progress {

void Migrator3::Migrate(const std::string& buildingName, BuildingSlot& slot) {
  if (auto* stone = StoneRecord(buildingName, slot))
    stone->step = std::clamp(stone->step, prebuiltStoneStep, maxStepStoneNew);
}

}  // namespace Data::progress
