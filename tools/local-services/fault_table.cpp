/*
 * Keeps injected faults in a mutex-guarded map keyed by service and route prefix, so setting the
 * same pair again replaces its fault.
 */
#include "tools/local-services/fault_table.h"

namespace local_services {

void FaultTable::Set(Service service, std::string routePrefix, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_[{service, std::move(routePrefix)}] = fault;
}

void FaultTable::Clear() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

std::optional<Fault> FaultTable::Find(Service service, std::string_view path) const {
  std::lock_guard lock(mutex_);
  std::optional<Fault> found;
  std::size_t foundLength = 0;
  for (const auto& [where, fault] : faults_) {
    const std::string& prefix = where.second;
    if (where.first != service || !path.starts_with(prefix)) continue;
    // An empty prefix matches every path but has length 0, so a longer match replaces it.
    if (!found || prefix.size() >= foundLength) {
      found = fault;
      foundLength = prefix.size();
    }
  }
  return found;
}

}  // namespace local_services
