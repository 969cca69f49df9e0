// Migrator1: the save step from version 1. Old soft balances were kept in a larger unit, told apart
// by the number of owned buildings.
#pragma once

#include "data/progress/version_migrator.h"

namespace Data::progress {

class Migrator1 : public VersionMigrator {
 public:
  int32_t FromVersion() const override { return 1; }
  using VersionMigrator::Migrate;
  void Migrate(GlobalSlot& slot) override;
};

}  // namespace Data::progress
