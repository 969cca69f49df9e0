// TaskState: the shared state behind Task and TaskCompletionSource. It completes once. Each
// continuation added before that is queued, on completion, on the scheduler of the engine that
// was running when it was added, never run inline (without an engine it runs inline on the
// completing thread). A faulted state whose exception nobody observed logs it when destroyed.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/tasks/task_status.h"

namespace engine::detail {

class TaskScheduler;

class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
 public:
  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  virtual ~TaskStateBase();

  TaskStatus Status() const;
  bool IsCompleted() const { return Status() != TaskStatus::Pending; }

  /// Keeps `run` for the completion; false (and `run` dropped) when already completed.
  bool AddContinuation(std::function<void()> run);
  /// A TaskCanceled completes the state as canceled, any other exception as faulted.
  bool TrySetException(std::exception_ptr error);
  bool TrySetCanceled();

  /// The failure (null unless faulted or canceled); counts as observing it.
  std::exception_ptr Exception() const;
  /// Rethrows the failure (TaskCanceled when canceled), observing it; std::logic_error while
  /// pending.
  void ThrowIfFailed() const;

 protected:
  struct Continuation {
    std::function<void()> run;
    std::shared_ptr<TaskScheduler> scheduler;
  };

  bool PendingLocked() const { return status_ == TaskStatus::Pending; }
  /// With mutex_ held and the state pending: sets the final status, hands back the waiters.
  std::vector<Continuation> FinishLocked(TaskStatus status, std::exception_ptr error);
  /// Without the lock.
  void Dispatch(std::vector<Continuation> continuations);

  mutable std::mutex mutex_;

 private:
  TaskStatus status_ = TaskStatus::Pending;
  std::exception_ptr error_;
  mutable bool observed_ = false;
  std::vector<Continuation> continuations_;
};

template <class T>
class TaskState final : public TaskStateBase {
 public:
  template <class U>
  bool TrySetResult(U&& value) {
    std::vector<Continuation> waiting;
    {
      std::lock_guard lock(mutex_);
      if (!PendingLocked()) return false;
      value_.emplace(std::forward<U>(value));
      waiting = FinishLocked(TaskStatus::Succeeded, nullptr);
    }
    Dispatch(std::move(waiting));
    return true;
  }

  /// The result, or the failure rethrown. The value never changes once set.
  const T& Result() const {
    ThrowIfFailed();
    return *value_;
  }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
 public:
  bool TrySetResult();
  void Result() const { ThrowIfFailed(); }
};

}  // namespace engine::detail
