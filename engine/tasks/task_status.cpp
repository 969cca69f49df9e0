/*
 * Maps each status to a string literal, so the returned view stays valid for the whole run; a
 * value outside the enum gives "Unknown".
 */
#include "engine/tasks/task_status.h"

namespace engine {

std::string_view TaskStatusName(TaskStatus status) {
  switch (status) {
    case TaskStatus::Pending:
      return "Pending";
    case TaskStatus::Succeeded:
      return "Succeeded";
    case TaskStatus::Faulted:
      return "Faulted";
    case TaskStatus::Canceled:
      return "Canceled";
  }
  return "Unknown";
}

}  // namespace engine
