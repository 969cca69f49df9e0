// Migrator: brings a loaded state up to the current save version one step at a time, always
// stepping the lowest version among its slots. It stops at the current version, at a version
// without a step (a gap) and for copies newer than the current version, which stay unchanged.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "data/progress/migrator_1.h"
#include "data/progress/migrator_2.h"
#include "data/progress/migrator_3.h"
#include "data/progress/migrator_4.h"
#include "data/progress/migrator_5.h"
#include "data/progress/slot.h"
#include "data/progress/version_migrator.h"
#include "foundation/init/i_nested_type_instances_collection.h"

namespace Data::progress {

class State;

class Migrator : public Common::INestedTypeInstancesCollection<VersionMigrator> {
 public:
  explicit Migrator(int32_t currentVersion = Slot::kCurrentVersion);
  Migrator(const Migrator&) = delete;
  Migrator& operator=(const Migrator&) = delete;

  std::vector<VersionMigrator*> Collection() const override;
  /// Keeps the first step of each source version; a repeated one is logged and ignored.
  void AddNestedTypeInstance(VersionMigrator* instance) override;

  /// Migrates in place; true when at least one step ran.
  bool TryMigrate(State& state) const;

  int32_t CurrentVersion() const { return currentVersion_; }

  template <class V>
  void NestedFields(V& v) {
    v.NonPublic("migrator1", migrator1_);
    v.NonPublic("migrator2", migrator2_);
    v.NonPublic("migrator3", migrator3_);
    v.NonPublic("migrator4", migrator4_);
    v.NonPublic("migrator5", migrator5_);
  }

 private:
  int32_t currentVersion_;
  std::map<int32_t, VersionMigrator*> migrators_;
  Migrator1 migrator1_;
  Migrator2 migrator2_;
  Migrator3 migrator3_;
  Migrator4 migrator4_;
  Migrator5 migrator5_;
};

}  // namespace Data::progress
