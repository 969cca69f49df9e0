// TaskStatus: where a task is in its life. A task leaves Pending exactly once.
#pragma once

#include <string_view>

namespace engine {

enum class TaskStatus {
  Pending,    ///< Not completed yet.
  Succeeded,  ///< Completed with its result.
  Faulted,    ///< Completed by an exception other than TaskCanceled.
  Canceled,   ///< Completed by cancellation: a TaskCanceled exception or a canceled token.
};

/// "Pending", "Succeeded", "Faulted", "Canceled".
std::string_view TaskStatusName(TaskStatus status);

}  // namespace engine
