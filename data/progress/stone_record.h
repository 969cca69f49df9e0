// StoneRecord: the record of the base building's "Stone" element that the Stone steps rewrite,
// created when missing. Null for any other building or when no "Stone" element exists.
#pragma once

#include <string>

#include "data/progress/building_slot.h"

namespace Data::progress {

BuildingSlot::ElementData* StoneRecord(const std::string& buildingName, BuildingSlot& slot);

}  // namespace Data::progress
