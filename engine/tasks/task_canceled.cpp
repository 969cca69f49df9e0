/*
 * Returns a string literal, so reading the message cannot throw.
 */
#include "engine/tasks/task_canceled.h"

namespace engine {

const char* TaskCanceled::what() const noexcept {
  return "The task was canceled.";
}

}  // namespace engine
