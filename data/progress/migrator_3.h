// Migrator3: the save step from version 3. The base building's Stone starts prebuilt and has a new
// maximum.
#pragma once

#include "data/progress/version_migrator.h"

namespace Data::progress {

class Migrator3 : public VersionMigrator {
 public:
  int32_t FromVersion() const override { return 3; }
  using VersionMigrator::Migrate;
  static constexpr int32_t prebuiltStoneStep = 93;
  static constexpr int32_t maxStepStoneNew = 3002;

  void Migrate(const std::string& buildingName, BuildingSlot& slot) override;
};

}  // namespace Data::progress
