/*
 * Logs what a listener threw, for TypedEvent's Guard to call.
 */
#include "engine/core/event.h"

namespace engine::detail {

void LogListenerException(const char* what) {
  Log::Exception(std::string("An event listener threw: ") + what);
}

}  // namespace engine::detail
