// TaskScheduler: the main-thread end of tasks for one engine. Work queued here from any thread
// runs on the main thread in the frame's routine phase (step 5), from an engine frame hook:
// first the polled waits (delays), then the queue, drained until empty so that a chain of
// awaits settles within one frame. It also knows the engine's task coroutines that have not
// ended: when the engine is destroyed they are destroyed without resuming (their locals'
// destructors run), and work queued after that is dropped.
#pragma once

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::detail {

class TaskScheduler {
 public:
  /// The running engine's scheduler, installed on first use. Null without an engine, and when
  /// asked from another thread than the one that installed it (a worker).
  static std::shared_ptr<TaskScheduler> Current();

  explicit TaskScheduler(Engine& engine);
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  /// Thread-safe: `call` runs in this frame's routine phase when posted before or during it,
  /// else in the next one. Dropped once the engine is gone.
  void Post(std::function<void()> call);
  /// Main thread: `poll` runs in the routine phase of every frame (this one too, when added
  /// before it) until it returns true.
  void AddPoll(std::function<bool()> poll);
  /// The engine's realtimeSinceStartup (unscaled). Main thread, while the engine lives.
  double Now() const;

  /// A task coroutine that began; its id (0 when the engine is gone) is given back when it ends.
  uint64_t AddFrame(std::coroutine_handle<> frame);
  void RemoveFrame(uint64_t id);

  bool alive() const { return alive_.load(std::memory_order_acquire); }

 private:
  /// Rounds of draining per frame; a continuation queued in the last round waits a frame.
  static constexpr int kMaxDrainRounds = 256;

  void RunFrame();
  void RunPolls();
  void Drain();
  void Shutdown();

  Engine* engine_;
  const std::thread::id thread_;
  std::atomic<bool> alive_{true};
  std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<bool()>> polls_;
  std::unordered_map<uint64_t, std::coroutine_handle<>> frames_;
  uint64_t nextFrameId_ = 1;
};

}  // namespace engine::detail
