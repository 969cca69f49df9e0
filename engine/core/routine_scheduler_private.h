// RoutineScheduler: the started routines and what each waits for. The engine resumes them in
// fixed phases of the frame; a routine that waits again during its phase waits for the next.
// Waiting for the next frame is the hot path: the wait is one queue entry that carries the
// coroutine to resume, checked against a compact table of slot generations.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/core/routine.h"
#include "engine/core/timer_queue_private.h"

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

  /// Frame phases. BeginFrame takes the next-frame waits made so far: the routine phase resumes
  /// those, and waits made from now on belong to the next frame.
  void BeginFrame();
  void ResumeFrame();
  void ResumeEndOfFrame();
  void ResumeFixedStep();

  /// The scheduler whose routine is running on this thread, if any.
  static RoutineScheduler* Running();
  bool Suspend(std::coroutine_handle<> leaf, RoutineWait&& wait);
  bool SuspendOn(std::coroutine_handle<> leaf, RoutineWait::Kind kind, double until);
  double ScaledTime() const;
  double Realtime() const { return realtime_(); }

 private:
  /// What every resumption checks, kept apart so that the check stays in cache.
  struct Slot {
    uint32_t generation = 1;  ///< 0 once retired.
    bool live = false;
    bool stopRequested = false;
  };
  /// The rest of a routine's state.
  struct Entry {
    RoutineWait::Kind kind = RoutineWait::Kind::NextFrame;
    ObjectId owner;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  ///< For waits other than the next frame.
    int64_t waitFrame = 0;         ///< Frame in which the wait began.
    double until = 0.0;
    std::function<bool()> predicate;  ///< Only for condition waits.
    bool timed = false;               ///< Has a timer in one of the timer queues.
  };
  /// A condition wait, with the order in which its wait began.
  struct Polled {
    Coroutine routine;
    uint64_t order;
  };

  bool Alive(const Coroutine& c) const;
  /// The record of the routine at `index` if its step is executing on this thread.
  detail::RunningRoutine* Executing(uint32_t index) const;
  void Resume(uint32_t index, std::coroutine_handle<> leaf);
  /// `mayBeQueued`: false where the routine's step just ended, so no next-frame entry names it.
  void Free(uint32_t index, bool mayBeQueued = true);
  void LogEnded(const Entry& e);
  /// False when not yet; `failed` when its condition threw (logged).
  bool Ready(uint32_t index, bool& failed);
  /// Queues or frees the routine of batch entry `w` once its step in the routine phase is back.
  void AfterFrameStep(detail::RunningRoutine& running, const detail::FrameWait& w,
                      detail::FrameWait* batch, size_t& kept);
  void ResumeAll(std::vector<Coroutine>& queue);
  /// Moves the due timers of `timers` to due_, keeping those whose wait began this frame.
  void TakeDue(TimerQueue<Coroutine>& timers, double now);
  void ResumeTimed(const Coroutine& c);

  const FrameTime& time_;
  std::function<double()> realtime_;
  std::vector<Slot> slots_{Slot{}};  // index 0 is never handed out
  std::vector<Entry> entries_{Entry{}};
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  std::vector<detail::FrameWait> nextFrameQueue_, nextFrameBatch_;
  // Whether the batch or the queue may hold entries of routines ended since they were queued.
  // Without, the routine phase resumes entries without looking at their slots.
  bool batchMayHoldEnded_ = false;
  bool queueMayHoldEnded_ = false;
  /// Set during the routine phase once a routine ended or a wait joined the queue other than by
  /// a resumed step: from then on the phase takes the general path.
  bool phaseDisturbed_ = false;
  std::vector<Coroutine> endOfFrameQueue_, fixedQueue_;
  // Timed waits sleep in timer queues (scaled and real time); only condition waits are polled.
  // Every wait of the routine phase gets an order number when it begins: due timers and polled
  // conditions resume in that order, as if they stood in one queue.
  TimerQueue<Coroutine> scaledTimers_, realtimeTimers_;
  size_t staleTimers_ = 0;  ///< Timers of routines that ended while they slept.
  uint64_t nextOrder_ = 0;
  std::vector<Polled> polled_;
  // Reused by the routine phase, so it allocates nothing.
  std::vector<Polled> batch_, kept_;
  std::vector<TimerQueue<Coroutine>::Timer> taken_, due_;
  /// Routine slots by owner, so that destroying many behaviours stays linear.
  std::unordered_map<uint64_t, std::vector<uint32_t>> byOwner_;
};

}  // namespace engine
