/*
 * Totals a building's steps and finds its element entries through a map from element id to list
 * position. Init must run before any lookup, and again after the element list changes, because the
 * map holds positions rather than entries.
 */
#include <algorithm>
#include <climits>
#include <string>

#include "data/content/buildings.h"
#include "engine/log/log.h"

namespace Data {

int32_t Buildings::BuildingInfo::StepsCount() const {
  // Summed wide so that absurd content cannot overflow.
  int64_t total = 0;
  for (const ElementInfo& info : elements)
    total += info.stepsCount;
  return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

const Buildings::BuildingInfo::ElementInfo* Buildings::BuildingInfo::operator[](
    const Data::Element* element) const {
  if (!element) return nullptr;
  auto it = namedElements_.find(element->id().Value());
  return it == namedElements_.end() ? nullptr : &elements[it->second];
}

void Buildings::BuildingInfo::Init(int32_t index) {
  index_ = index;
  namedElements_.clear();
  for (size_t i = 0; i < elements.size(); ++i) {
    const Data::Element* element = elements[i].Element();
    if (!element) {
      engine::Log::Error("Building " + scene + " has an element entry without an element (" +
                         std::to_string(i) + ")");
      // The skipped entry keeps its place in the list, so later positions stay right and its steps
      // still count in StepsCount.
      continue;
    }
    // emplace leaves an existing key untouched: with one element at positions 0 and 3, lookups
    // keep giving 0.
    if (!namedElements_.emplace(element->id().Value(), i).second)
      engine::Log::Error("Element " + scene + "/" + element->name() +
                         " is listed more than once; the first entry is kept");
  }
}

}  // namespace Data
