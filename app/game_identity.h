// The game's identity, in one place: the application information, the data directory and the
// help text take it from here. The version is the build's (the project version in CMake).
#pragma once

#include "engine/application/application.h"

namespace app {

inline engine::ApplicationInfo GameIdentity() {
  return {"com.tolvenex.idletower", "IdleTower", "Tolvenex", TOWER_VERSION};
}

}  // namespace app
