// InvokeQueue: the engine's pending delayed calls (Behaviour::Invoke, InvokeRepeating). They
// wait in a TimerQueue by due time, so a call far in the future costs nothing per frame, and
// are indexed by owner, so cancelling or asking about one behaviour's calls reads only its own.
// A frame runs the calls that are due and were asked for before it began, in the order they
// were asked for (a repeating call keeps its place), each at most once per frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/core/timer_queue_private.h"

namespace engine {

class InvokeQueue {
 public:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;
  /// Runs one call for its owner, or returns false without running it when the owner is gone
  /// (its calls are dropped then).
  using Runner = std::function<bool(ObjectId owner, const std::function<void()>& call)>;

  /// `rate` below 0: once. `frame`: the frame it was asked in (it runs in a later one).
  void Schedule(ObjectId owner, const Key& key, std::function<void()> call, double due, float rate,
                int64_t frame);
  /// The owner's calls of `key`, or all of them when `key` is null.
  void Cancel(ObjectId owner, const Key* key);
  bool Has(ObjectId owner, const Key& key) const;
  /// Runs the calls due at `now` that were asked for before frame `frame`.
  void RunDue(double now, int64_t frame, const Runner& run);
  /// Calls waiting (repeating ones included).
  size_t size() const { return live_; }

 private:
  struct Slot {
    ObjectId owner;
    Key key{};
    std::function<void()> call;
    double due = 0.0;
    float rate = -1.0f;
    int64_t frame = 0;
    uint64_t order = 0;
    uint32_t generation = 0;
    bool live = false;
    bool queued = false;  ///< Has an entry in the timer queue.
  };
  struct Handle {
    uint32_t slot;
    uint32_t generation;
  };

  bool Current(const Handle& h) const {
    return slots_[h.slot].live && slots_[h.slot].generation == h.generation;
  }
  void Push(uint32_t slot);
  void Free(uint32_t slot);
  void Unindex(uint32_t slot);

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  TimerQueue<Handle> timers_;
  size_t stale_ = 0;  ///< Timer entries whose call was cancelled.
  size_t live_ = 0;
  uint64_t nextOrder_ = 0;
  std::unordered_map<ObjectId, std::vector<uint32_t>> byOwner_;
  std::vector<TimerQueue<Handle>::Timer> taken_;
  std::vector<uint32_t> batch_;
};

}  // namespace engine
