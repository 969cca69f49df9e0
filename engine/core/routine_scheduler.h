// RoutineScheduler: the started routines and what each waits for. The engine resumes them in
// fixed phases of the frame; a routine that waits again during its phase waits for the next.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/core/routine.h"

namespace engine {

struct FrameTime;

class RoutineScheduler {
 public:
  RoutineScheduler(const FrameTime& time, std::function<double()> realtime);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine's first step now; the handle is null when it already ended.
  Coroutine Start(ObjectId owner, Routine routine);
  /// Ends the routine; one that is running ends when it next suspends.
  void Stop(const Coroutine& coroutine);
  void StopAll(ObjectId owner);
  bool IsRunning(const Coroutine& coroutine) const;
  size_t Count() const { return live_; }
  size_t CountOf(ObjectId owner) const;

  /// Frame phases.
  void ResumeFrame();
  void ResumeEndOfFrame();
  void ResumeFixedStep();

  /// The scheduler whose routine is running on this thread, if any.
  static RoutineScheduler* Running();
  bool Suspend(std::coroutine_handle<> leaf, RoutineWait wait);
  double ScaledTime() const;
  double Realtime() const { return realtime_(); }

 private:
  struct Entry {
    uint32_t generation = 1;
    bool live = false;
    bool running = false;
    bool stopRequested = false;
    ObjectId owner;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    int64_t waitFrame = 0;  ///< Frame in which the wait began.
  };

  Entry* Find(const Coroutine& c);
  const Entry* Find(const Coroutine& c) const;
  void Resume(uint32_t index);
  void Free(uint32_t index);
  bool Ready(const Entry& e) const;
  void ResumeQueue(std::vector<Coroutine>& queue, std::vector<Coroutine>& spare, bool checkWait);

  const FrameTime& time_;
  std::function<double()> realtime_;
  std::vector<Entry> entries_{Entry{}};
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  uint32_t current_ = 0;  ///< Index of the running routine, 0 for none.
  std::vector<Coroutine> frameQueue_, endOfFrameQueue_, fixedQueue_, spare_;
};

}  // namespace engine
