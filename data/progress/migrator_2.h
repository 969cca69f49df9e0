// Migrator2: the save step from version 2. Element levels became one building level: the sum over
// six, at most 5.
#pragma once

#include "data/progress/version_migrator.h"

namespace Data::progress {

class Migrator2 : public VersionMigrator {
 public:
  int32_t FromVersion() const override { return 2; }
  using VersionMigrator::Migrate;
  void Migrate(const std::string& buildingName, BuildingSlot& slot) override;
};

}  // namespace Data::progress
