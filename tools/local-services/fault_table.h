// FaultTable: the faults currently injected, shared by the server threads and the test thread.
// Every method may be called from any thread.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tools/local-services/fault.h"

namespace local_services {

class FaultTable {
 public:
  void Set(Service service, std::string routePrefix, Fault fault);
  void Clear();
  /// The fault of the longest prefix of `path` for this service, if any.
  std::optional<Fault> Find(Service service, std::string_view path) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<Service, std::string>, Fault> faults_;
};

}  // namespace local_services
