// LogListeners: any number of listeners beside the log's one hook (which the tests' log capture
// takes), for diagnostics that show the log in the running game. A listener gets every line
// after the hook, from whichever thread logs; like the hook it runs under the log's lock and
// must not log. Once Remove has returned it is never called again.
#pragma once

#include <cstdint>

#include "engine/log/log.h"

namespace engine {

class LogListeners {
 public:
  /// Returns the id to remove it by (never 0).
  static uint64_t Add(Log::Hook listener);
  static void Remove(uint64_t id);
};

}  // namespace engine
