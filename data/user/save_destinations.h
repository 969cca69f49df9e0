// The game's save destinations: the slot files in the data directory and, when the game server
// is configured, the player's account there.
#pragma once

#include <memory>

#include "data/progress/progress.h"

namespace User {

/// The distribution of `progress` over the local slot files and the remote account.
std::unique_ptr<Data::Progress::Distributor> CreateSaveDistribution(Data::Progress& progress);

}  // namespace User
