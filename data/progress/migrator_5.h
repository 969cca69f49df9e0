// Migrator5: the save step from version 5. Each obsolete building level becomes one owned
// decoration; bit positions are taken modulo 32.
#pragma once

#include "data/progress/version_migrator.h"

namespace Data::progress {

class Migrator5 : public VersionMigrator {
 public:
  int32_t FromVersion() const override { return 5; }
  using VersionMigrator::Migrate;
  void Migrate(const std::string& buildingName, BuildingSlot& slot) override;
};

}  // namespace Data::progress
