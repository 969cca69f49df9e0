// StorageWrite: one object to store for the signed-in user (the server makes the caller its
// owner).
#pragma once

#include <optional>
#include <string>

namespace engine {

struct StorageWrite {
  std::string collection;
  std::string key;
  /// JSON object text; anything else is refused before sending.
  std::string value;
  /// None or "": replace whatever is stored; "*": only create; else only if this is the
  /// stored version.
  std::optional<std::string> version;
  /// 0 hides it from its owner too and 2 shows it to everyone; 1 (owner only) suits saves.
  int permissionRead = 1;
  /// 0 freezes it against clients; 1 lets the owner change and delete it.
  int permissionWrite = 1;
};

}  // namespace engine
