/*
 * Runs queued jobs on a fixed set of threads, with the queue, the busy count and the stop flag all
 * guarded by one mutex. Submit queues a job and wakes one worker; Run takes it, executes it
 * outside the lock and reports idle when nothing is left. The destructor sets the stop flag and
 * joins, and workers leave only once the queue is empty.
 */
#include "engine/tasks/worker_pool.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/log.h"

namespace engine {
namespace {

constexpr size_t kSharedThreads = 2;

}  // namespace

WorkerPool::WorkerPool(size_t threadCount) {
  threads_.reserve(std::max<size_t>(threadCount, 1));
  // Workers start at once, which works because threads_ is declared last: the mutex, conditions
  // and queue they use already exist.
  for (size_t i = 0; i < std::max<size_t>(threadCount, 1); ++i)
    threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
  {
    // Setting the flag under the lock keeps a worker from missing the wake between testing its
    // condition and going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_)
    thread.join();
}

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool(kSharedThreads);
  return pool;
}

void WorkerPool::Submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void WorkerPool::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and every queued job has run
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Counted under the same lock as the pop, so WaitIdle cannot see an empty queue while a job
      // is in hand.
      ++busy_;
    }
    try {
      job();
    } catch (const std::exception& e) {
      Log::Exception(std::string("A worker job threw: ") + e.what());
    } catch (...) {
      Log::Exception("A worker job threw an unknown exception.");
    }
    job = nullptr;  // what it holds goes before the pool reads as idle
    {
      std::lock_guard lock(mutex_);
      --busy_;
      if (jobs_.empty() && busy_ == 0) idle_.notify_all();
    }
  }
}

}  // namespace engine
