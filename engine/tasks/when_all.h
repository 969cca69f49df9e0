// WhenAll: a task that completes once every given task has completed, never earlier, even when
// one fails. Its result is the tasks' results in the order given. When any task faulted, it
// rethrows the first fault in that order (the others count as observed); else, when any was
// canceled, it is canceled. An empty list is already complete.
#pragma once

#include <exception>
#include <vector>

#include "engine/tasks/task.h"

namespace engine {

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<T> results;
  results.reserve(tasks.size());
  std::exception_ptr fault;
  bool canceled = false;
  for (const Task<T>& task : tasks) {
    try {
      results.push_back(co_await task);
    } catch (const TaskCanceled&) {
      canceled = true;
    } catch (...) {
      if (!fault) fault = std::current_exception();
    }
  }
  if (fault) std::rethrow_exception(fault);
  if (canceled) throw TaskCanceled();
  co_return results;
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr fault;
  bool canceled = false;
  for (const Task<void>& task : tasks) {
    try {
      co_await task;
    } catch (const TaskCanceled&) {
      canceled = true;
    } catch (...) {
      if (!fault) fault = std::current_exception();
    }
  }
  if (fault) std::rethrow_exception(fault);
  if (canceled) throw TaskCanceled();
}

}  // namespace engine
