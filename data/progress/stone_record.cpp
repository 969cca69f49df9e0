/*
 * Matches the base building's name in any letter case and returns a pointer into the caller's
 * slot, valid no longer than that slot.
 */
#include "data/progress/stone_record.h"

#include <algorithm>
#include <cctype>

#include "data/content/elements.h"

namespace Data::progress {

BuildingSlot::ElementData* StoneRecord(const std::string& buildingName, BuildingSlot& slot) {
  std::string lower = buildingName;
  // The unsigned char parameter matters: tolower is undefined for negative character values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower != "towerbase") return nullptr;
  const Data::Elements* catalogue = Data::Elements::Instance();
  Data::Element* stone = catalogue != nullptr ? (*catalogue)["Stone"] : nullptr;
  return stone != nullptr ? &slot.GetOrAdd(stone) : nullptr;
}

}  // namespace Data::progress
