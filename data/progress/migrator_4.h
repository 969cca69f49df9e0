// Migrator4: the save step from version 4. The base building's Stone was rescaled to a finer
// maximum; the product is taken in 64 bits.
#pragma once

#include "data/progress/version_migrator.h"

namespace Data::progress {

class Migrator4 : public VersionMigrator {
 public:
  int32_t FromVersion() const override { return 4; }
  using VersionMigrator::Migrate;
  static constexpr int32_t maxStepStoneNew = 6812;
  static constexpr int32_t maxStepStoneOld = 3002;

  void Migrate(const std::string& buildingName, BuildingSlot& slot) override;
};

}  // namespace Data::progress
