/*
 * Applies one version step to a state, the global slot first and then the building slots; slots at
 * another version stay as they are.
 */
#include "data/progress/version_migrator.h"

#include "data/progress/state.h"

namespace Data::progress {

void VersionMigrator::Migrate(State& state) {
  const int32_t from = FromVersion();
  GlobalSlot& global = state.Global();
  if (global.version == from) {
    Migrate(global);
    global.version = from + 1;
    global.SetDirty();
  }
  for (const auto& [name, slot] : state.AllSlots()) {
    // The map can hold the global slot too, which must not reach the cast to BuildingSlot.
    if (slot == &global || slot->version != from) continue;
    Migrate(name, static_cast<BuildingSlot&>(*slot));
    slot->SetDirty();
    slot->version = from + 1;
  }
}

}  // namespace Data::progress
