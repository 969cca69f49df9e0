// CancellationState: the flag and callbacks shared by a CancellationTokenSource and its tokens.
// It is canceled at most once; the callbacks registered by then run once, in registration
// order, on the thread that cancels, outside the lock (so a callback may register or
// unregister others).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine::detail {

class CancellationState {
 public:
  bool IsCanceled() const { return canceled_.load(std::memory_order_acquire); }
  /// Runs the callbacks; an exception escaping one is logged and the others still run.
  void Cancel();
  /// Keeps `callback` for Cancel and returns its id; when already canceled, runs it at once and
  /// returns 0.
  uint64_t Register(std::function<void()> callback);
  void Unregister(uint64_t id);

 private:
  std::mutex mutex_;
  std::atomic<bool> canceled_{false};
  uint64_t nextId_ = 1;
  std::vector<std::pair<uint64_t, std::function<void()>>> callbacks_;
};

}  // namespace engine::detail
