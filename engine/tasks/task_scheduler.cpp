#include "engine/tasks/task_scheduler.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/log/guarded_call.h"
#include "engine/log/log.h"

namespace engine::detail {
namespace {

std::mutex gCurrentMutex;
std::shared_ptr<TaskScheduler> gCurrent;

}  // namespace

std::shared_ptr<TaskScheduler> TaskScheduler::Current() {
  std::lock_guard lock(gCurrentMutex);
  if (gCurrent && gCurrent->alive()) {
    // Checked before reading Engine::Current(), which only the main thread may read.
    if (gCurrent->thread_ != std::this_thread::get_id()) return nullptr;
    if (gCurrent->engine_ == Engine::Current()) return gCurrent;
  }
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  auto scheduler = std::make_shared<TaskScheduler>(*engine);
  // The hook dies with the engine's hook list; its owner then shuts the scheduler down, which
  // is how a scheduler learns that its engine is gone.
  struct HookOwner {
    std::shared_ptr<TaskScheduler> scheduler;
    ~HookOwner() {
      if (scheduler) scheduler->Shutdown();
    }
  };
  auto owner = std::make_shared<HookOwner>();
  owner->scheduler = scheduler;
  engine->AddFrameHook([owner] { owner->scheduler->RunFrame(); });
  gCurrent = scheduler;
  return scheduler;
}

TaskScheduler::TaskScheduler(Engine& engine)
    : engine_(&engine), thread_(std::this_thread::get_id()) {}

void TaskScheduler::Post(std::function<void()> call) {
  {
    std::lock_guard lock(mutex_);
    if (alive()) {
      queue_.push_back(std::move(call));
      return;
    }
  }
  call = nullptr;  // released outside the lock: it may own task states
}

void TaskScheduler::AddPoll(std::function<bool()> poll) {
  std::lock_guard lock(mutex_);
  if (alive()) polls_.push_back(std::move(poll));
}

double TaskScheduler::Now() const {
  return engine_->realtimeSinceStartup();
}

uint64_t TaskScheduler::AddFrame(std::coroutine_handle<> frame) {
  std::lock_guard lock(mutex_);
  if (!alive()) return 0;
  const uint64_t id = nextFrameId_++;
  frames_.emplace(id, frame);
  return id;
}

void TaskScheduler::RemoveFrame(uint64_t id) {
  std::lock_guard lock(mutex_);
  frames_.erase(id);
}

void TaskScheduler::RunFrame() {
  RunPolls();
  Drain();
}

void TaskScheduler::RunPolls() {
  std::vector<std::function<bool()>> polls;
  {
    std::lock_guard lock(mutex_);
    polls.swap(polls_);
  }
  std::vector<std::function<bool()>> kept;
  for (auto& poll : polls) {
    bool done = true;  // a poll that throws is dropped
    GuardedCall("A task wait", [&] { done = poll(); });
    if (!done) kept.push_back(std::move(poll));
  }
  std::lock_guard lock(mutex_);
  if (!alive()) return;
  // Older waits stay ahead of those added while polling.
  kept.insert(kept.end(), std::make_move_iterator(polls_.begin()),
              std::make_move_iterator(polls_.end()));
  polls_.swap(kept);
}

void TaskScheduler::Drain() {
  for (int round = 0; round < kMaxDrainRounds; ++round) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return;
      batch.swap(queue_);
    }
    for (auto& call : batch)
      GuardedCall("A task continuation", call);
  }
}

void TaskScheduler::Shutdown() {
  std::vector<std::function<void()>> queue;
  std::vector<std::function<bool()>> polls;
  std::unordered_map<uint64_t, std::coroutine_handle<>> frames;
  {
    std::lock_guard lock(mutex_);
    alive_.store(false, std::memory_order_release);
    queue.swap(queue_);
    polls.swap(polls_);
    frames.swap(frames_);
  }
  queue.clear();
  polls.clear();
  // A suspended frame is referenced only by what it awaits, which will never resume it now.
  for (auto& [id, frame] : frames)
    frame.destroy();
}

}  // namespace engine::detail
