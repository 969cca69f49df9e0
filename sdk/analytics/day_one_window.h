// The adapters' day-1 rule: the first open is stored once; the day-1 event is due while now is
// between one and two days (exclusive) after it, and is sent once per install.
#pragma once

#include <string>

namespace Tolvenex {

/// Stores the first open when none is; true (and the flag stored) when the day-1 event is due.
bool TakeDayOneEvent(const std::string& firstOpenKey, const std::string& sentFlagKey);

}  // namespace Tolvenex
