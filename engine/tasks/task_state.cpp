/*
 * Settles a task's state once under mutex_, then hands its waiters on after the lock is released.
 * Competing completions race for the pending status: the winner takes the continuation list
 * through FinishLocked and passes it to Dispatch, while the losers return false. Reading a failure
 * marks it observed, which the destructor checks before logging.
 */
#include "engine/tasks/task_state.h"

#include <stdexcept>
#include <string>

#include "engine/log/describe_exception.h"
#include "engine/log/log.h"
#include "engine/tasks/task_canceled.h"
#include "engine/tasks/task_scheduler.h"

namespace engine::detail {
namespace {

// An exception_ptr can only be inspected by rethrowing it; types derived from TaskCanceled match
// too. The pointer must not be null, which TrySetException checks first.
bool IsCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const TaskCanceled&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

TaskStateBase::~TaskStateBase() {
  if (status_ == TaskStatus::Faulted && !observed_)
    Log::Exception("A task failed and its exception was never observed: " +
                   DescribeException(error_));
}

TaskStatus TaskStateBase::Status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

bool TaskStateBase::AddContinuation(std::function<void()> run) {
  auto scheduler = TaskScheduler::Current();
  std::lock_guard lock(mutex_);
  // When the task completes between await_ready and this call, false makes await_suspend continue
  // the coroutine at once rather than wait for a completion that has already passed.
  if (!PendingLocked()) return false;
  continuations_.push_back({std::move(run), std::move(scheduler)});
  return true;
}

bool TaskStateBase::TrySetException(std::exception_ptr error) {
  if (!error) return false;
  const TaskStatus status = IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
  std::vector<Continuation> waiting;
  {
    std::lock_guard lock(mutex_);
    if (!PendingLocked()) return false;
    waiting = FinishLocked(status, std::move(error));
  }
  // Needs mutex_ released: a continuation run inline reads the result, which locks it again.
  Dispatch(std::move(waiting));
  return true;
}

bool TaskStateBase::TrySetCanceled() {
  return TrySetException(std::make_exception_ptr(TaskCanceled()));
}

std::exception_ptr TaskStateBase::Exception() const {
  std::lock_guard lock(mutex_);
  observed_ = true;
  return error_;
}

void TaskStateBase::ThrowIfFailed() const {
  std::exception_ptr error;
  {
    std::lock_guard lock(mutex_);
    if (status_ == TaskStatus::Pending)
      throw std::logic_error("The task has not completed yet; await it instead.");
    observed_ = true;
    error = error_;
  }
  if (error) std::rethrow_exception(error);
}

std::vector<TaskStateBase::Continuation> TaskStateBase::FinishLocked(TaskStatus status,
                                                                     std::exception_ptr error) {
  status_ = status;
  error_ = std::move(error);
  return std::exchange(continuations_, {});
}

void TaskStateBase::Dispatch(std::vector<Continuation> continuations) {
  if (continuations.empty()) return;
  // Each queued call keeps the state alive until its awaiter has read the outcome.
  auto self = shared_from_this();
  for (auto& c : continuations) {
    if (c.scheduler) {
      c.scheduler->Post([self, run = std::move(c.run)] { run(); });
      continue;
    }
    // Caught per continuation, so one that throws inline neither keeps the later ones from running
    // nor unwinds into the code that completed the task.
    try {
      c.run();
    } catch (const std::exception& e) {
      Log::Exception(std::string("A task continuation threw: ") + e.what());
    } catch (...) {
      Log::Exception("A task continuation threw an unknown exception.");
    }
  }
}

bool TaskState<void>::TrySetResult() {
  std::vector<Continuation> waiting;
  {
    std::lock_guard lock(mutex_);
    if (!PendingLocked()) return false;
    waiting = FinishLocked(TaskStatus::Succeeded, nullptr);
  }
  Dispatch(std::move(waiting));
  return true;
}

}  // namespace engine::detail
