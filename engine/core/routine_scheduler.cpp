#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/log/log.h"

namespace engine {
namespace {

thread_local RoutineScheduler* tRunning = nullptr;

std::string OwnerLabel(ObjectId owner) {
  Object* object = ObjectTable::Find(owner);
  if (!object) return "a destroyed object";
  return "'" + object->name() + "' (" + object->GetType().fullName + ")";
}

}  // namespace

namespace detail {

bool SuspendRoutine(std::coroutine_handle<> leaf, RoutineWait wait) {
  RoutineScheduler* scheduler = RoutineScheduler::Running();
  if (!scheduler) {
    Log::Error("A routine wait was awaited outside a running routine; it does not wait.");
    return false;
  }
  return scheduler->Suspend(leaf, std::move(wait));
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
  for (uint32_t i = 1; i < entries_.size(); ++i)
    if (entries_[i].live) Free(i);
}

RoutineScheduler* RoutineScheduler::Running() {
  return tRunning;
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
    index = static_cast<uint32_t>(entries_.size());
    entries_.push_back({});
  }
  Entry& e = entries_[index];
  e.live = true;
  e.owner = owner;
  e.root = root;
  e.leaf = root;
  ++live_;
  const Coroutine handle{index, e.generation};
  Resume(index);
  return IsRunning(handle) ? handle : Coroutine{};
}

RoutineScheduler::Entry* RoutineScheduler::Find(const Coroutine& c) {
  if (c.index == 0 || c.index >= entries_.size()) return nullptr;
  Entry& e = entries_[c.index];
  return e.live && e.generation == c.generation ? &e : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(const Coroutine& c) const {
  return const_cast<RoutineScheduler*>(this)->Find(c);
}

bool RoutineScheduler::IsRunning(const Coroutine& c) const {
  const Entry* e = Find(c);
  return e && !e->stopRequested;
}

size_t RoutineScheduler::CountOf(ObjectId owner) const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.live && !e.stopRequested && e.owner == owner;
  }));
}

void RoutineScheduler::Stop(const Coroutine& c) {
  Entry* e = Find(c);
  if (!e) return;
  if (e->running) {
    e->stopRequested = true;  // its frame is executing; it is freed when it suspends
    return;
  }
  Free(c.index);
}

void RoutineScheduler::StopAll(ObjectId owner) {
  for (uint32_t i = 1; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.live || e.owner != owner) continue;
    if (e.running)
      e.stopRequested = true;
    else
      Free(i);
  }
}

void RoutineScheduler::Free(uint32_t index) {
  Entry& e = entries_[index];
  Routine::Handle root = std::exchange(e.root, {});
  e.live = false;
  e.stopRequested = false;
  e.leaf = {};
  e.wait = {};
  --live_;
  if (e.generation == std::numeric_limits<uint32_t>::max()) {
    e.generation = 0;  // retired: never handed out again
  } else {
    ++e.generation;
    free_.push_back(index);
  }
  // Destroying the root frame destroys the frames of the routines it awaits; their locals'
  // destructors may start or stop routines, so the slot is released first.
  if (root) root.destroy();
}

bool RoutineScheduler::Suspend(std::coroutine_handle<> leaf, RoutineWait wait) {
  if (current_ == 0) return false;
  const uint32_t index = current_;
  Entry& e = entries_[index];
  e.leaf = leaf;
  e.wait = std::move(wait);
  e.waitFrame = time_.frameCount;
  const Coroutine handle{index, e.generation};
  switch (e.wait.kind) {
    case RoutineWait::Kind::EndOfFrame:
      endOfFrameQueue_.push_back(handle);
      break;
    case RoutineWait::Kind::FixedUpdate:
      fixedQueue_.push_back(handle);
      break;
    default:
      frameQueue_.push_back(handle);
      break;
  }
  return true;
}

void RoutineScheduler::Resume(uint32_t index) {
  RoutineScheduler* outerScheduler = std::exchange(tRunning, this);
  const uint32_t outer = std::exchange(current_, index);
  entries_[index].running = true;
  entries_[index].leaf.resume();
  // `entries_` may have grown while the routine ran.
  Entry& e = entries_[index];
  e.running = false;
  current_ = outer;
  tRunning = outerScheduler;

  if (e.root.done()) {
    if (e.root.promise().exception) {
      try {
        std::rethrow_exception(e.root.promise().exception);
      } catch (const std::exception& ex) {
        Log::Exception("Routine of " + OwnerLabel(e.owner) +
                       " ended by an exception: " + ex.what());
      } catch (...) {
        Log::Exception("Routine of " + OwnerLabel(e.owner) + " ended by an unknown exception.");
      }
    }
    Free(index);
  } else if (e.stopRequested) {
    Free(index);
  }
}

bool RoutineScheduler::Ready(const Entry& e) const {
  // Waits that began this frame are never over in the same frame.
  if (e.waitFrame >= time_.frameCount) return false;
  switch (e.wait.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Seconds:
      return time_.time + kTimeTolerance >= e.wait.until;
    case RoutineWait::Kind::SecondsRealtime:
      return realtime_() + kTimeTolerance >= e.wait.until;
    case RoutineWait::Kind::Until:
      return e.wait.predicate();
    default:
      return true;
  }
}

void RoutineScheduler::ResumeQueue(std::vector<Coroutine>& queue, std::vector<Coroutine>& spare,
                                   bool checkWait) {
  // Work on a snapshot: routines that wait again while it runs go into `queue` for next time.
  std::vector<Coroutine> batch;
  batch.swap(spare);
  batch.clear();
  batch.swap(queue);
  std::vector<Coroutine> kept;
  for (const Coroutine& c : batch) {
    Entry* e = Find(c);
    if (!e || e->stopRequested) continue;
    if (checkWait) {
      bool ready = false;
      try {
        ready = Ready(*e);
      } catch (const std::exception& ex) {
        Log::Exception("Routine of " + OwnerLabel(e->owner) +
                       " ended: its wait condition threw: " + ex.what());
        Free(c.index);
        continue;
      }
      if (!ready) {
        kept.push_back(c);
        continue;
      }
    }
    Resume(c.index);
  }
  if (!kept.empty()) {
    // Older waits stay ahead of the ones added during this pass.
    kept.insert(kept.end(), queue.begin(), queue.end());
    queue.swap(kept);
  }
  batch.clear();
  spare.swap(batch);
}

void RoutineScheduler::ResumeFrame() {
  ResumeQueue(frameQueue_, spare_, true);
}

void RoutineScheduler::ResumeEndOfFrame() {
  // A wait for the end of the frame that began in this frame's end phase waits for the next.
  std::vector<Coroutine> batch;
  batch.swap(endOfFrameQueue_);
  for (const Coroutine& c : batch) {
    Entry* e = Find(c);
    if (e && !e->stopRequested) Resume(c.index);
  }
}

void RoutineScheduler::ResumeFixedStep() {
  std::vector<Coroutine> batch;
  batch.swap(fixedQueue_);
  for (const Coroutine& c : batch) {
    Entry* e = Find(c);
    if (e && !e->stopRequested) Resume(c.index);
  }
}

}  // namespace engine
