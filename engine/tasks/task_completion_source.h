// TaskCompletionSource: a task completed by hand, for results that arrive through callbacks
// (web responses, file loads). Any thread may complete it; awaiters still resume on the main
// thread in the routine phase. The first Set* wins; later ones return false and change nothing.
// Copies share one task. Dropping every source leaves the task pending forever.
#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/tasks/task.h"

namespace engine {

template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

  Task<T> GetTask() const { return Task<T>(state_); }

  template <class U>
  requires(!std::is_void_v<T> && std::is_constructible_v<T, U&&>) bool SetResult(U&& value) {
    return state_->TrySetResult(std::forward<U>(value));
  }
  bool SetResult() requires std::is_void_v<T> { return state_->TrySetResult(); }
  /// A TaskCanceled completes the task as canceled; any other exception faults it.
  bool SetException(std::exception_ptr error) { return state_->TrySetException(std::move(error)); }
  bool SetCanceled() { return state_->TrySetCanceled(); }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace engine
