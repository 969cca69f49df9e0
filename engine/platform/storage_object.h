// StorageObject: one stored object as the game server lists it. Fields the server omits (its
// zero values) read as empty or 0.
#pragma once

#include <string>

namespace engine {

struct StorageObject {
  std::string collection;
  std::string key;
  /// The owner.
  std::string userId;
  /// JSON object text as the server re-serialised it: parse it, never compare its bytes.
  std::string value;
  std::string version;
  int permissionRead = 0;
  int permissionWrite = 0;
  /// RFC 3339 UTC text, as sent.
  std::string createTime;
  std::string updateTime;
};

}  // namespace engine
