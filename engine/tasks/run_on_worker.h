// RunOnWorker: runs a blocking function on the shared WorkerPool and hands back its result (or
// exception; TaskCanceled cancels) as a task. The task completes on the main thread, in the
// routine phase of the first frame after the function returned, so awaiters resume there. The
// function must not touch engine objects. Without an engine the task completes on the worker.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/tasks/task.h"
#include "engine/tasks/worker_pool.h"

namespace engine {

template <class F>
auto RunOnWorker(F function) -> Task<std::invoke_result_t<F&>> {
  using R = std::invoke_result_t<F&>;
  static_assert(!std::is_reference_v<R>, "A worker function returns a value, not a reference.");
  using Value = std::conditional_t<std::is_void_v<R>, bool, R>;
  struct Outcome {
    std::optional<Value> value;
    std::exception_ptr error;
  };

  auto state = std::make_shared<detail::TaskState<R>>();
  auto scheduler = detail::TaskScheduler::Current();
  // Shared so the job stays copyable (std::function) whatever the function holds.
  auto shared = std::make_shared<F>(std::move(function));
  WorkerPool::Shared().Submit([state, scheduler, shared] {
    auto outcome = std::make_shared<Outcome>();
    try {
      if constexpr (std::is_void_v<R>) {
        (*shared)();
        outcome->value.emplace(true);
      } else {
        outcome->value.emplace((*shared)());
      }
    } catch (...) {
      outcome->error = std::current_exception();
    }
    auto complete = [state, outcome] {
      if (outcome->error) {
        state->TrySetException(outcome->error);
      } else if constexpr (std::is_void_v<R>) {
        state->TrySetResult();
      } else {
        state->TrySetResult(std::move(*outcome->value));
      }
    };
    if (scheduler)
      scheduler->Post(std::move(complete));
    else
      complete();
  });
  return Task<R>(std::move(state));
}

}  // namespace engine
