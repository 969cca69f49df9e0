/*
 * Keeps callbacks until cancellation and hands each to exactly one side: under the mutex, Cancel
 * takes the whole list or Unregister takes one out.
 */
#include <exception>
#include <string>

#include "engine/log/log.h"
#include "engine/tasks/cancellation_state_private.h"

namespace engine::detail {
namespace {

void RunCallback(const std::function<void()>& callback) {
  try {
    callback();
  } catch (const std::exception& e) {
    Log::Exception(std::string("A cancellation callback threw: ") + e.what());
  } catch (...) {
    Log::Exception("A cancellation callback threw an unknown exception.");
  }
}

}  // namespace

void CancellationState::Cancel() {
  std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
  {
    std::lock_guard lock(mutex_);
    if (canceled_.exchange(true, std::memory_order_acq_rel)) return;
    // From here on Unregister finds nothing, so a callback already taken still runs.
    callbacks.swap(callbacks_);
  }
  for (const auto& [id, callback] : callbacks)
    RunCallback(callback);
}

uint64_t CancellationState::Register(std::function<void()> callback) {
  {
    std::lock_guard lock(mutex_);
    // Relaxed order is enough because Cancel sets the flag under this mutex; a callback is either
    // stored before the swap or sees the flag.
    if (!canceled_.load(std::memory_order_relaxed)) {
      const uint64_t id = nextId_++;
      callbacks_.emplace_back(id, std::move(callback));
      return id;
    }
  }
  // The lock is released by now, so the callback may use this state again.
  RunCallback(callback);
  return 0;
}

void CancellationState::Unregister(uint64_t id) {
  std::function<void()> removed;  // destroyed outside the lock: it may own anything
  std::lock_guard lock(mutex_);
  for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it) {
    if (it->first != id) continue;
    removed = std::move(it->second);
    callbacks_.erase(it);
    break;
  }
}

}  // namespace engine::detail
