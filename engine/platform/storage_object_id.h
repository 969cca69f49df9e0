// StorageObjectId: names one of the signed-in user's stored objects for deletion (the owner is
// always the caller, so no user id is sent).
#pragma once

#include <string>

namespace engine {

struct StorageObjectId {
  std::string collection;
  std::string key;
  /// Empty: delete whatever is stored; else only if this is the stored version.
  std::string version;
};

}  // namespace engine
