// The keys session and refresh tokens are signed with. Keys given in the options are used as
// they are; otherwise each state directory has its own, generated on its first start and kept
// in its keys file (mode 0600), so tokens outlive a restart and no two setups share a key.
// Without a keys file (an in-memory setup) every start draws fresh keys.
#pragma once

#include <string>

#include "tools/local-services/options.h"

namespace local_services {

inline constexpr const char* kSigningKeysFileName = "signing-keys.json";

/// Fills the options' missing keys; false with a message when the keys file can neither be read
/// nor written.
bool ResolveSigningKeys(Options& options, std::string* error);

}  // namespace local_services
