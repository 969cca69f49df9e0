// WorkerPool: a fixed set of threads (at least one) that run blocking jobs in the order queued.
// Destroying the pool lets the jobs already queued run, then joins every thread; the shared
// pool does so at exit, so a job must end on its own. Jobs must not touch engine objects: they
// hand results back through the main thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  explicit WorkerPool(size_t threadCount);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  /// The process-wide pool behind RunOnWorker.
  static WorkerPool& Shared();

  /// Thread-safe. An exception escaping `job` is logged. Dropped once the pool is stopping.
  void Submit(std::function<void()> job);
  /// Blocks until no job is queued or running. Never call it from a job.
  void WaitIdle();
  size_t threadCount() const { return threads_.size(); }

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  size_t busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
