/*
 * Scales the stone's step by 6812/3002, so 1501 becomes 3406.
 */
#include "data/progress/migrator_4.h"

#include <algorithm>
#include <limits>

#include "data/progress/stone_record.h"

namespace Data::progress {

void Migrator4::Migrate(const std::string& buildingName, BuildingSlot& slot) {
  auto* stone = StoneRecord(buildingName, slot);
  if (stone == nullptr) return;
  // Multiplying before dividing keeps the ratio exact until the end; the integer quotient of the
  // two constants alone would be 2.
  const int64_t scaled = int64_t{stone->step} * maxStepStoneNew / maxStepStoneOld;
  stone->step = static_cast<int32_t>(std::clamp<int64_t>(
      scaled, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace Data::progress
