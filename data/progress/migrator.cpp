/*
 * Collects its nested steps by source version and runs them on a state, lowest version first.
 */
#include "data/progress/migrator.h"

#include <algorithm>

#include "data/progress/state.h"
#include "engine/log/log.h"
#include "foundation/init/nested_types_collection_extension.h"

namespace Data::progress {

Migrator::Migrator(int32_t currentVersion) : currentVersion_(currentVersion) {
  Common::NestedTypesCollectionExtension::CollectNestedTypes<VersionMigrator>(
      *this, Common::BindingFlags::NonPublic);
}

std::vector<VersionMigrator*> Migrator::Collection() const {
  std::vector<VersionMigrator*> out;
  out.reserve(migrators_.size());
  for (const auto& [version, migrator] : migrators_)
    out.push_back(migrator);
  return out;
}

void Migrator::AddNestedTypeInstance(VersionMigrator* instance) {
  if (instance == nullptr) return;
  // emplace leaves an existing entry alone and reports false.
  if (!migrators_.emplace(instance->FromVersion(), instance).second)
    engine::Log::Error("Duplicate migrator from version " +
                       std::to_string(instance->FromVersion()));
}

bool Migrator::TryMigrate(State& state) const {
  bool migrated = false;
  for (;;) {
    // Taken anew after each step, which must raise the slots it handled, or the same step would be
    // found again without end.
    int32_t lowest = state.Global().version;
    for (const auto& [name, slot] : state.AllSlots())
      lowest = std::min(lowest, slot->version);
    if (lowest >= currentVersion_) return migrated;
    const auto step = migrators_.find(lowest);
    // Earlier steps stay applied at a gap, so true does not mean that currentVersion_ was reached.
    if (step == migrators_.end()) return migrated;
    step->second->Migrate(state);
    migrated = true;
  }
}

}  // namespace Data::progress
