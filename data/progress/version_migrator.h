// VersionMigrator: one save-version step. It rewrites every slot of a state that is at
// exactly FromVersion, raises that slot's version by one and marks it dirty everywhere.
#pragma once

#include <cstdint>
#include <string>

#include "data/progress/building_slot.h"
#include "data/progress/global_slot.h"

namespace Data::progress {

class State;

class VersionMigrator {
 public:
  virtual ~VersionMigrator() = default;

  virtual int32_t FromVersion() const = 0;
  virtual void Migrate(GlobalSlot& /*slot*/) {}
  virtual void Migrate(const std::string& /*buildingName*/, BuildingSlot& /*slot*/) {}

  int32_t ToVersion() const { return FromVersion() + 1; }
  void Migrate(State& state);
};

}  // namespace Data::progress
