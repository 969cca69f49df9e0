// Task: the result of an ...Async method, a C++20 coroutine that starts at once and runs
// synchronously until its first suspension (as an async method does). Rules:
// - Copies share one state: any number of tasks or routines may await or poll the same task.
//   Dropping every copy does not stop the coroutine: its frame owns itself until it ends.
// - `co_await task` gives the result or rethrows the task's exception (TaskCanceled when it
//   was canceled). An awaiting task always resumes on the main thread in a frame's routine
//   phase (step 5), queued on the engine's task scheduler even when the task completed on the
//   main thread; never inline on the completing thread. A chain of awaits settles in one frame.
// - A routine may `co_await task` too and gets the result or the exception. It waits as
//   WaitUntil does, so it resumes at the start of the first routine phase after the task
//   completed: for a task completed by a delay or a worker result (which complete inside a
//   routine phase, after the routines), that is the next frame's.
// - A faulted task whose exception was never observed (awaited, Result(), Exception()) logs it
//   with Log::Exception when its last copy goes; for a fire-and-forget task, when it ends.
//   Canceled tasks are not logged.
// - When the engine is destroyed, task coroutines that have not ended are destroyed without
//   resuming (their locals' destructors run).
// - Without an engine, awaiters resume inline on the thread that completes the task, and task
//   coroutines that never end are not reclaimed.
// - Routine waits (NextFrame, WaitForSeconds, WaitUntil, ...) belong to routines: a task body
//   that awaits one does not compile. Use Delay.
// - A task coroutine can be bound to an owner, an engine object: a member coroutine of an
//   engine object is bound to that object (`this`), any other to the object of a TaskOwner
//   argument. Once the owner has been freed, the coroutine never resumes: where it would, its
//   frame is destroyed instead (locals' destructors run) and its task ends canceled. So code
//   after a co_await may use the owner without checking it first.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tasks/task_canceled.h"
#include "engine/tasks/task_scheduler.h"
#include "engine/tasks/task_state.h"
#include "engine/tasks/task_status.h"

namespace engine {

class AsyncOperation;

template <class T = void>
class Task;

/// Passed to a task coroutine (at any position), binds it to `owner` (see above).
struct TaskOwner {
  explicit TaskOwner(const Object& owner) : id(owner.id()) {}
  ObjectId id;
};

namespace detail {

/// The owner a task coroutine's arguments name: a TaskOwner, else the object of a member
/// coroutine of an engine object (its first argument); none otherwise.
template <class First, class... Rest>
ObjectId TaskOwnerOf(const First& first, const Rest&... rest) {
  ObjectId owner;
  auto take = [&owner]<class A>(const A& argument) {
    if constexpr (std::is_same_v<A, TaskOwner>) owner = argument.id;
  };
  take(first);
  (take(rest), ...);
  if constexpr (std::is_base_of_v<Object, First>)
    if (!owner) owner = first.id();
  return owner;
}

template <class A>
inline constexpr bool kIsRoutineWait =
    std::is_same_v<A, NextFrame> || std::is_same_v<A, WaitForSeconds> ||
    std::is_same_v<A, WaitForSecondsRealtime> || std::is_same_v<A, WaitUntil> ||
    std::is_same_v<A, WaitWhile> || std::is_same_v<A, WaitForEndOfFrame> ||
    std::is_same_v<A, WaitForFixedUpdate> || std::is_same_v<A, Routine> ||
    std::is_same_v<A, AsyncOperation>;

/// Awaits a task's state from a task (continuation) or from a routine (condition wait).
template <class T>
struct TaskAwaiter {
  std::shared_ptr<TaskState<T>> state;

  bool await_ready() const { return !state || state->IsCompleted(); }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> awaiting) const {
    if constexpr (std::is_same_v<P, Routine::promise_type>) {
      return SuspendRoutine(awaiting, RoutineWait{RoutineWait::Kind::Until, 0.0,
                                                  [s = state] { return s->IsCompleted(); }});
    } else {
      if constexpr (requires { P::Abandon(awaiting); }) {
        if (const ObjectId owner = awaiting.promise().Owner()) {
          return state->AddContinuation([awaiting, owner] {
            if (ObjectTable::Find(owner))
              awaiting.resume();
            else
              P::Abandon(awaiting);
          });
        }
      }
      const std::coroutine_handle<> resume = awaiting;
      return state->AddContinuation([resume] { resume.resume(); });
    }
  }
  T await_resume() const {
    if (!state) throw std::logic_error("An empty task was awaited.");
    if constexpr (std::is_void_v<T>)
      state->Result();
    else
      return state->Result();
  }
};

/// Ties a task coroutine to its engine's scheduler, which destroys it if the engine goes first.
class TaskFrame {
 public:
  TaskFrame() = default;
  TaskFrame(const TaskFrame&) = delete;
  TaskFrame& operator=(const TaskFrame&) = delete;
  ~TaskFrame() {
    if (scheduler_ && id_ != 0) scheduler_->RemoveFrame(id_);
  }
  void Register(std::coroutine_handle<> frame) {
    scheduler_ = TaskScheduler::Current();
    if (scheduler_) id_ = scheduler_->AddFrame(frame);
  }

 private:
  std::shared_ptr<TaskScheduler> scheduler_;
  uint64_t id_ = 0;
};

template <class T>
class TaskPromiseBase {
 public:
  /// Destroys the frame first, then completes the state: awaiters never see a live frame.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> frame) const noexcept {
      P::Finish(frame);
    }
    void await_resume() const noexcept {}
  };

  TaskPromiseBase() = default;
  template <class First, class... Rest>
  explicit TaskPromiseBase(const First& first, const Rest&... rest)
      : owner_(TaskOwnerOf(first, rest...)) {}

  /// The object this coroutine is bound to; null for none.
  ObjectId Owner() const { return owner_; }
  /// Ends a suspended coroutine whose owner is gone: its frame is destroyed without resuming,
  /// then its task completes canceled.
  template <class P>
  static void Abandon(std::coroutine_handle<P> frame) noexcept {
    auto state = std::move(static_cast<TaskPromiseBase&>(frame.promise()).state_);
    frame.destroy();
    state->TrySetCanceled();
  }

  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { error_ = std::current_exception(); }

  template <class A>
  decltype(auto) await_transform(A&& awaitable) const noexcept {
    static_assert(!kIsRoutineWait<std::remove_cvref_t<A>>,
                  "Routine waits only work in routines; a task awaits Delay or another task.");
    return std::forward<A>(awaitable);
  }

 protected:
  std::shared_ptr<TaskState<T>> state_ = std::make_shared<TaskState<T>>();
  std::exception_ptr error_;
  TaskFrame frame_;
  ObjectId owner_;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
 public:
  using TaskPromiseBase<T>::TaskPromiseBase;
  Task<T> get_return_object();
  void return_value(T value) { value_.emplace(std::move(value)); }

  static void Finish(std::coroutine_handle<TaskPromise> frame) noexcept {
    TaskPromise& p = frame.promise();
    auto state = std::move(p.state_);
    const std::exception_ptr error = p.error_;
    std::optional<T> value = std::move(p.value_);
    frame.destroy();
    if (error)
      state->TrySetException(error);
    else if (value)
      state->TrySetResult(std::move(*value));
    else
      state->TrySetException(
          std::make_exception_ptr(std::logic_error("A task ended without co_return.")));
  }

 private:
  std::optional<T> value_;
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
 public:
  using TaskPromiseBase<void>::TaskPromiseBase;
  Task<void> get_return_object();
  void return_void() const noexcept {}

  static void Finish(std::coroutine_handle<TaskPromise> frame) noexcept {
    TaskPromise& p = frame.promise();
    auto state = std::move(p.state_);
    const std::exception_ptr error = p.error_;
    frame.destroy();
    if (error)
      state->TrySetException(error);
    else
      state->TrySetResult();
  }
};

}  // namespace detail

template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using State = detail::TaskState<T>;

  /// An empty task: never completes; awaiting it throws std::logic_error.
  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool IsValid() const { return state_ != nullptr; }
  TaskStatus Status() const { return state_ ? state_->Status() : TaskStatus::Pending; }
  bool IsCompleted() const { return Status() != TaskStatus::Pending; }
  bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

  /// The result of a completed task; rethrows its failure (TaskCanceled when canceled). Throws
  /// std::logic_error while pending: the main thread never blocks on a task.
  decltype(auto) Result() const {
    if (!state_) throw std::logic_error("An empty task has no result.");
    if constexpr (std::is_void_v<T>)
      state_->Result();
    else
      return state_->Result();
  }
  /// The failure of a faulted or canceled task, else null; counts as observing it.
  std::exception_ptr Exception() const { return state_ ? state_->Exception() : nullptr; }

  detail::TaskAwaiter<T> operator co_await() const { return {state_}; }

  /// The shared state, for the engine's task helpers.
  const std::shared_ptr<State>& state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
  this->frame_.Register(std::coroutine_handle<TaskPromise>::from_promise(*this));
  return Task<T>(this->state_);
}

inline Task<void> detail::TaskPromise<void>::get_return_object() {
  frame_.Register(std::coroutine_handle<TaskPromise>::from_promise(*this));
  return Task<void>(state_);
}

/// A task that already succeeded with `value`.
template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
  auto state = std::make_shared<detail::TaskState<std::decay_t<T>>>();
  state->TrySetResult(std::forward<T>(value));
  return Task<std::decay_t<T>>(std::move(state));
}

/// A task that already succeeded.
inline Task<void> CompletedTask() {
  auto state = std::make_shared<detail::TaskState<void>>();
  state->TrySetResult();
  return Task<void>(std::move(state));
}

/// A task that already failed with `error` (canceled when it is a TaskCanceled).
template <class T = void>
Task<T> FromException(std::exception_ptr error) {
  auto state = std::make_shared<detail::TaskState<T>>();
  state->TrySetException(std::move(error));
  return Task<T>(std::move(state));
}

template <class T = void>
Task<T> FromCanceled() {
  return FromException<T>(std::make_exception_ptr(TaskCanceled()));
}

}  // namespace engine
