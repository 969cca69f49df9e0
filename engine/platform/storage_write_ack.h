// StorageWriteAck: the server's acknowledgement of one written object, with the version it now
// has; a batch gives one per object, in the order written.
#pragma once

#include <string>

namespace engine {

struct StorageWriteAck {
  std::string collection;
  std::string key;
  std::string version;
  std::string userId;
  /// RFC 3339 text; empty from servers that do not send it.
  std::string createTime;
  std::string updateTime;
};

}  // namespace engine
