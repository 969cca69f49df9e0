// WhenAny: a task whose result is the first of the given tasks to complete (in list order when
// several already have). It succeeds even when that task failed: awaiting the winner gives its
// outcome. Tasks that lose are not observed. An empty list fails with std::invalid_argument.
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/tasks/task.h"

namespace engine {

template <class T>
Task<Task<T>> WhenAny(std::vector<Task<T>> tasks) {
  auto winner = std::make_shared<detail::TaskState<Task<T>>>();
  if (tasks.empty()) {
    winner->TrySetException(
        std::make_exception_ptr(std::invalid_argument("WhenAny needs at least one task.")));
    return Task<Task<T>>(winner);
  }
  for (const Task<T>& task : tasks) {
    if (!task.IsValid()) continue;
    // Weak: the continuation lives inside the very state it names.
    std::weak_ptr<detail::TaskState<T>> weak = task.state();
    const bool added = task.state()->AddContinuation([winner, weak] {
      if (auto state = weak.lock()) winner->TrySetResult(Task<T>(state));
    });
    if (!added) {
      winner->TrySetResult(task);
      break;
    }
  }
  return Task<Task<T>>(winner);
}

}  // namespace engine
