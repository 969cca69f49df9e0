// AsyncOperation: progress of an asynchronous scene load or unload, advanced by the frame's
// routine phase. A routine awaits it with `co_await WaitUntil{[op] { return op->isDone(); }}`
// or simply `co_await *op`.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Scene;

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  /// The scene loaded, once done (null for unloads and failures).
  Scene* scene() const { return scene_; }
  bool failed() const { return failed_; }
  /// Runs when done, at once when already done.
  void OnCompleted(std::function<void(AsyncOperation&)> call);

  AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  /// A routine that awaits the operation resumes in the routine phase after it is done.
  struct Awaiter {
    AsyncOperation* operation;
    bool await_ready() const { return operation->done_; }
    bool await_suspend(std::coroutine_handle<> h) const {
      AsyncOperation* op = operation;
      return detail::SuspendRoutine(h, {RoutineWait::Kind::Until, 0.0, [op] { return op->done_; }});
    }
    void await_resume() const {}
  };
  // The awaiter points at the operation: g++ 12 copies awaitables that are awaited as lvalues.
  Awaiter operator co_await() { return Awaiter{this}; }

 private:
  friend class SceneManager;
  void Finish(Scene* scene, bool failed);

  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
  Scene* scene_ = nullptr;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
