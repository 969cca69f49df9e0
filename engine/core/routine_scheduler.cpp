#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine_scheduler_private.h"
#include "engine/core/time.h"
#include "engine/log/log.h"

namespace engine {
namespace {

std::string OwnerLabel(ObjectId owner) {
  Object* object = ObjectTable::Find(owner);
  if (!object) return "a destroyed object";
  return "'" + object->name() + "' (" + object->GetType().fullName + ")";
}

RoutineScheduler* RunningOrLog() {
  RoutineScheduler* scheduler = RoutineScheduler::Running();
  if (!scheduler)
    Log::Error("A routine wait was awaited outside a running routine; it does not wait.");
  return scheduler;
}

}  // namespace

namespace detail {

bool SuspendRoutine(std::coroutine_handle<> leaf, RoutineWait&& wait) {
  RoutineScheduler* scheduler = RunningOrLog();
  return scheduler && scheduler->Suspend(leaf, std::move(wait));
}

bool SuspendRoutineOn(std::coroutine_handle<> leaf, RoutineWait::Kind kind, double until) {
  RoutineScheduler* scheduler = RunningOrLog();
  return scheduler && scheduler->SuspendOn(leaf, kind, until);
}

double RoutineScaledTime() {
  RoutineScheduler* s = RoutineScheduler::Running();
  return s ? s->ScaledTime() : 0.0;
}

double RoutineRealtime() {
  RoutineScheduler* s = RoutineScheduler::Running();
  return s ? s->Realtime() : 0.0;
}

}  // namespace detail

RoutineScheduler::RoutineScheduler(const FrameTime& time, std::function<double()> realtime)
    : time_(time), realtime_(std::move(realtime)) {}

RoutineScheduler::~RoutineScheduler() {
  for (uint32_t i = 1; i < slots_.size(); ++i)
    if (slots_[i].live) Free(i);
}

RoutineScheduler* RoutineScheduler::Running() {
  return detail::tRunningRoutine ? detail::tRunningRoutine->scheduler : nullptr;
}

double RoutineScheduler::ScaledTime() const {
  return time_.time;
}

Coroutine RoutineScheduler::Start(ObjectId owner, Routine routine) {
  Routine::Handle root = routine.Release();
  if (!root) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
    entries_.push_back({});
  }
  slots_[index].live = true;
  Entry& e = entries_[index];
  e.owner = owner;
  e.root = root;
  ++live_;
  byOwner_[owner.Value()].push_back(index);
  const Coroutine handle{index, slots_[index].generation};
  Resume(index, root);
  return IsRunning(handle) ? handle : Coroutine{};
}

bool RoutineScheduler::Alive(const Coroutine& c) const {
  if (c.index == 0 || c.index >= slots_.size()) return false;
  const Slot& s = slots_[c.index];
  return s.live && s.generation == c.generation;
}

detail::RunningRoutine* RoutineScheduler::Executing(uint32_t index) const {
  for (detail::RunningRoutine* r = detail::tRunningRoutine; r; r = r->outer)
    if (r->scheduler == this && r->index == index) return r;
  return nullptr;
}

bool RoutineScheduler::IsRunning(const Coroutine& c) const {
  return Alive(c) && !slots_[c.index].stopRequested;
}

size_t RoutineScheduler::CountOf(ObjectId owner) const {
  auto it = byOwner_.find(owner.Value());
  if (it == byOwner_.end()) return 0;
  return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                           [&](uint32_t i) { return !slots_[i].stopRequested; }));
}

void RoutineScheduler::Stop(const Coroutine& c) {
  if (!Alive(c)) return;
  if (detail::RunningRoutine* running = Executing(c.index)) {
    // Its frame is executing; freed when it suspends.
    slots_[c.index].stopRequested = true;
    running->stopRequested = true;
    return;
  }
  Free(c.index);
}

void RoutineScheduler::StopAll(ObjectId owner) {
  auto it = byOwner_.find(owner.Value());
  if (it == byOwner_.end()) return;
  // Freeing edits the owner's list (and destructors of locals may start routines).
  const std::vector<uint32_t> indices = it->second;
  for (const uint32_t i : indices) {
    if (!slots_[i].live || entries_[i].owner != owner) continue;
    if (detail::RunningRoutine* running = Executing(i)) {
      slots_[i].stopRequested = true;
      running->stopRequested = true;
    } else {
      Free(i);
    }
  }
}

void RoutineScheduler::Free(uint32_t index, bool mayBeQueued) {
  if (mayBeQueued) batchMayHoldEnded_ = queueMayHoldEnded_ = phaseDisturbed_ = true;
  Slot& slot = slots_[index];
  Entry& e = entries_[index];
  Routine::Handle root = std::exchange(e.root, {});
  if (auto it = byOwner_.find(e.owner.Value()); it != byOwner_.end()) {
    auto& list = it->second;
    if (auto at = std::find(list.begin(), list.end(), index); at != list.end()) list.erase(at);
    if (list.empty()) byOwner_.erase(it);
  }
  slot.live = false;
  slot.stopRequested = false;
  e.leaf = {};
  if (e.timed) {
    e.timed = false;
    // Timers of ended routines are dropped as they come due; all at once when they are most of
    // the queues, so that routines stopped in long sleeps do not pile up.
    const size_t timers = scaledTimers_.size() + realtimeTimers_.size();
    if (++staleTimers_ > 64 && staleTimers_ * 2 > timers) {
      auto ended = [this](const Coroutine& c) { return !Alive(c); };
      scaledTimers_.RemoveIf(ended);
      realtimeTimers_.RemoveIf(ended);
      staleTimers_ = 0;
    }
  }
  if (e.predicate) e.predicate = nullptr;
  --live_;
  if (slot.generation == std::numeric_limits<uint32_t>::max()) {
    slot.generation = 0;  // retired: never handed out again
  } else {
    ++slot.generation;
    free_.push_back(index);
  }
  // Destroying the root frame destroys the frames of the routines it awaits; their locals'
  // destructors may start or stop routines, so the slot is released first.
  if (root) root.destroy();
}

bool RoutineScheduler::SuspendOn(std::coroutine_handle<> leaf, RoutineWait::Kind kind,
                                 double until) {
  detail::RunningRoutine* running = detail::tRunningRoutine;
  if (!running || running->scheduler != this) return false;
  if (kind == RoutineWait::Kind::NextFrame) {
    nextFrameQueue_.push_back({leaf, running->index, running->generation});
    phaseDisturbed_ = true;
    return true;
  }
  Entry& e = entries_[running->index];
  e.leaf = leaf;
  e.kind = kind;
  e.until = until;
  e.waitFrame = time_.frameCount;
  const Coroutine c{running->index, running->generation};
  switch (kind) {
    case RoutineWait::Kind::Seconds:
    case RoutineWait::Kind::SecondsRealtime:
      e.timed = true;
      (kind == RoutineWait::Kind::Seconds ? scaledTimers_ : realtimeTimers_)
          .Push(until, nextOrder_++, c);
      break;
    case RoutineWait::Kind::EndOfFrame:
      endOfFrameQueue_.push_back(c);
      break;
    case RoutineWait::Kind::FixedUpdate:
      fixedQueue_.push_back(c);
      break;
    default:
      polled_.push_back({c, nextOrder_++});
  }
  return true;
}

bool RoutineScheduler::Suspend(std::coroutine_handle<> leaf, RoutineWait&& wait) {
  detail::RunningRoutine* running = detail::tRunningRoutine;
  if (!running || running->scheduler != this) return false;
  entries_[running->index].predicate = std::move(wait.predicate);
  return SuspendOn(leaf, wait.kind, wait.until);
}

void RoutineScheduler::Resume(uint32_t index, std::coroutine_handle<> leaf) {
  detail::RunningRoutine running{detail::tRunningRoutine,  this,  {},   index,
                                 slots_[index].generation, false, false};
  detail::tRunningRoutine = &running;
  leaf.resume();
  detail::tRunningRoutine = running.outer;
  if (running.nextFrameLeaf && !running.stopRequested) {
    nextFrameQueue_.push_back({running.nextFrameLeaf, index, running.generation});
    phaseDisturbed_ = true;
  }
  if (running.finished) {
    if (entries_[index].root.promise().exception) LogEnded(entries_[index]);
    Free(index, false);
  } else if (running.stopRequested) {
    Free(index, false);
  }
}

void RoutineScheduler::LogEnded(const Entry& e) {
  try {
    std::rethrow_exception(e.root.promise().exception);
  } catch (const std::exception& ex) {
    Log::Exception("Routine of " + OwnerLabel(e.owner) + " ended by an exception: " + ex.what());
  } catch (...) {
    Log::Exception("Routine of " + OwnerLabel(e.owner) + " ended by an unknown exception.");
  }
}

bool RoutineScheduler::Ready(uint32_t index, bool& failed) {
  const Entry& e = entries_[index];
  // Waits that began this frame are never over in the same frame.
  if (e.waitFrame >= time_.frameCount) return false;
  switch (e.kind) {
    case RoutineWait::Kind::Until:
      try {
        return e.predicate();
      } catch (const std::exception& ex) {
        Log::Exception("Routine of " + OwnerLabel(e.owner) +
                       " ended: its wait condition threw: " + ex.what());
      } catch (...) {
        Log::Exception("Routine of " + OwnerLabel(e.owner) +
                       " ended: its wait condition threw an unknown exception.");
      }
      failed = true;
      return false;
    default:
      return true;
  }
}

void RoutineScheduler::BeginFrame() {
  nextFrameBatch_.clear();
  nextFrameBatch_.swap(nextFrameQueue_);
  batchMayHoldEnded_ = queueMayHoldEnded_;
  queueMayHoldEnded_ = false;
}

void RoutineScheduler::ResumeFrame() {
  // The hot loop: one running-routine record serves every resumption of the pass. A step that
  // ends waiting for the next frame is queued right after it returns, so the queue keeps the
  // order in which waits began. While no other wait began since BeginFrame, the batch is
  // rewritten in place as the next queue (the steady state, where it touches no second array);
  // from the first such wait on, the rest goes behind it in nextFrameQueue_.
  detail::RunningRoutine running{detail::tRunningRoutine, this, {}, 0, 0, false, false};
  detail::tRunningRoutine = &running;
  detail::FrameWait* const batch = nextFrameBatch_.data();
  const size_t count = nextFrameBatch_.size();
  size_t i = 0;
  size_t kept = 0;
  phaseDisturbed_ = batchMayHoldEnded_ || !nextFrameQueue_.empty();
  if (!phaseDisturbed_) {
    // The steady state, while it lasts: each routine waits again from the same coroutine and
    // nothing else touches the queues, so every entry stands as it is and nothing is written.
    for (; i < count; ++i) {
      const detail::FrameWait& w = batch[i];
      running.index = w.index;
      running.generation = w.generation;
      running.nextFrameLeaf = {};
      w.leaf.resume();
      if (running.nextFrameLeaf != w.leaf || running.finished || running.stopRequested ||
          phaseDisturbed_) [[unlikely]] {
        AfterFrameStep(running, w, batch, kept);
        ++i;
        break;
      }
      ++kept;
    }
  }
  for (; i < count; ++i) {
    const detail::FrameWait& w = batch[i];
    if (batchMayHoldEnded_) [[unlikely]] {
      const Slot& s = slots_[w.index];
      if (!s.live || s.generation != w.generation || s.stopRequested) continue;
    }
    running.index = w.index;
    running.generation = w.generation;
    running.finished = false;
    running.stopRequested = false;
    running.nextFrameLeaf = {};
    w.leaf.resume();
    AfterFrameStep(running, w, batch, kept);
  }
  detail::tRunningRoutine = running.outer;
  nextFrameBatch_.resize(kept);
  nextFrameBatch_.insert(nextFrameBatch_.end(), nextFrameQueue_.begin(), nextFrameQueue_.end());
  nextFrameQueue_.swap(nextFrameBatch_);
  nextFrameBatch_.clear();

  // Timers due now, in the order their waits began, merged with the polled conditions. Waits
  // that begin during the pass go to the queues for a later frame.
  due_.clear();
  TakeDue(scaledTimers_, time_.time);
  TakeDue(realtimeTimers_, realtime_());
  std::sort(due_.begin(), due_.end(),
            [](const auto& a, const auto& b) { return a.order < b.order; });
  size_t nextDue = 0;
  batch_.swap(polled_);
  kept_.clear();
  for (const Polled& p : batch_) {
    while (nextDue < due_.size() && due_[nextDue].order < p.order)
      ResumeTimed(due_[nextDue++].item);
    const Coroutine& c = p.routine;
    if (!Alive(c) || slots_[c.index].stopRequested) continue;
    bool failed = false;
    if (!Ready(c.index, failed)) {
      if (failed)
        Free(c.index);
      else
        kept_.push_back(p);
      continue;
    }
    Resume(c.index, entries_[c.index].leaf);
  }
  while (nextDue < due_.size())
    ResumeTimed(due_[nextDue++].item);
  batch_.clear();
  if (!kept_.empty()) {
    // Older waits stay ahead of the ones added during this pass.
    kept_.insert(kept_.end(), polled_.begin(), polled_.end());
    polled_.swap(kept_);
  }
}

void RoutineScheduler::AfterFrameStep(detail::RunningRoutine& running, const detail::FrameWait& w,
                                      detail::FrameWait* batch, size_t& kept) {
  if (running.nextFrameLeaf && !running.stopRequested) {
    const detail::FrameWait again{running.nextFrameLeaf, w.index, w.generation};
    if (nextFrameQueue_.empty())
      batch[kept++] = again;
    else
      nextFrameQueue_.push_back(again);
    return;
  }
  if (running.finished || running.stopRequested) {
    // Destructors of the frame's locals may start routines: they run outside this record.
    detail::tRunningRoutine = running.outer;
    if (running.finished && entries_[w.index].root.promise().exception) LogEnded(entries_[w.index]);
    Free(w.index, false);
    detail::tRunningRoutine = &running;
  }
}

void RoutineScheduler::TakeDue(TimerQueue<Coroutine>& timers, double now) {
  taken_.clear();
  timers.TakeDue(now + kTimeTolerance, taken_);
  for (const auto& t : taken_) {
    if (!Alive(t.item)) {
      --staleTimers_;
      continue;
    }
    Entry& e = entries_[t.item.index];
    if (e.waitFrame >= time_.frameCount) {
      timers.Push(t.due, t.order, t.item);  // waits that began this frame end in a later one
      continue;
    }
    e.timed = false;
    due_.push_back(t);
  }
}

void RoutineScheduler::ResumeTimed(const Coroutine& c) {
  if (Alive(c) && !slots_[c.index].stopRequested) Resume(c.index, entries_[c.index].leaf);
}

void RoutineScheduler::ResumeAll(std::vector<Coroutine>& queue) {
  // A wait that begins while its phase runs waits for the phase's next run.
  std::vector<Coroutine> batch;
  batch.swap(queue);
  for (const Coroutine& c : batch)
    if (Alive(c) && !slots_[c.index].stopRequested) Resume(c.index, entries_[c.index].leaf);
}

void RoutineScheduler::ResumeEndOfFrame() {
  ResumeAll(endOfFrameQueue_);
}

void RoutineScheduler::ResumeFixedStep() {
  ResumeAll(fixedQueue_);
}

}  // namespace engine
