#include <algorithm>
#include <utility>

#include "engine/core/invoke_queue_private.h"

namespace engine {

void InvokeQueue::Schedule(ObjectId owner, const Key& key, std::function<void()> call, double due,
                           float rate, int64_t frame) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.owner = owner;
  s.key = key;
  s.call = std::move(call);
  s.due = due;
  s.rate = rate;
  s.frame = frame;
  s.order = nextOrder_++;
  s.live = true;
  ++live_;
  byOwner_[owner].push_back(index);
  Push(index);
}

void InvokeQueue::Push(uint32_t slot) {
  Slot& s = slots_[slot];
  s.queued = true;
  timers_.Push(s.due, s.order, {slot, s.generation});
}

void InvokeQueue::Unindex(uint32_t slot) {
  auto it = byOwner_.find(slots_[slot].owner);
  if (it == byOwner_.end()) return;
  std::vector<uint32_t>& list = it->second;
  if (auto pos = std::find(list.begin(), list.end(), slot); pos != list.end()) {
    *pos = list.back();
    list.pop_back();
  }
  if (list.empty()) byOwner_.erase(it);
}

void InvokeQueue::Free(uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.live) return;
  s.live = false;
  ++s.generation;
  s.call = nullptr;  // lets go of what the call holds now, not when the timer comes up
  if (s.queued) ++stale_;
  --live_;
  free_.push_back(slot);
}

void InvokeQueue::Cancel(ObjectId owner, const Key* key) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  std::vector<uint32_t>& list = it->second;
  std::erase_if(list, [&](uint32_t slot) {
    if (key && slots_[slot].key != *key) return false;
    Free(slot);
    return true;
  });
  if (list.empty()) byOwner_.erase(it);
  // Cancelled calls stay in the timer queue until they come up; drop them once they dominate.
  if (stale_ > 64 && stale_ > timers_.size() / 2) {
    timers_.RemoveIf([this](const Handle& h) { return !Current(h); });
    stale_ = 0;
  }
}

bool InvokeQueue::Has(ObjectId owner, const Key& key) const {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](uint32_t slot) { return slots_[slot].key == key; });
}

void InvokeQueue::RunDue(double now, int64_t frame, const Runner& run) {
  taken_.clear();
  timers_.TakeDue(now, taken_);
  if (taken_.empty()) return;
  batch_.clear();
  for (const auto& t : taken_) {
    if (!Current(t.item)) {
      --stale_;
      continue;
    }
    Slot& s = slots_[t.item.slot];
    if (s.frame >= frame) {
      timers_.Push(t.due, t.order, t.item);  // asked for during this frame: a later one runs it
      continue;
    }
    s.queued = false;
    batch_.push_back(t.item.slot);
  }
  std::sort(batch_.begin(), batch_.end(),
            [this](uint32_t a, uint32_t b) { return slots_[a].order < slots_[b].order; });
  // Generations as taken: a call may cancel a later one of the batch, whose slot may be reused.
  std::vector<Handle> handles;
  handles.reserve(batch_.size());
  for (uint32_t slot : batch_)
    handles.push_back({slot, slots_[slot].generation});
  for (const Handle& h : handles) {
    if (!Current(h)) continue;
    Slot& s = slots_[h.slot];
    const ObjectId owner = s.owner;
    std::function<void()> call = std::move(s.call);
    const bool repeating = s.rate >= 0.0f;
    if (repeating) {
      s.due += std::max(s.rate, 1e-4f);
    } else {
      Unindex(h.slot);
      Free(h.slot);  // a one-shot call is over as it runs
    }
    const bool ran = run(owner, call);
    // `s` may have moved: calls scheduled meanwhile grow the slots.
    if (!repeating || !Current(h)) continue;
    if (ran) {
      slots_[h.slot].call = std::move(call);
      Push(h.slot);
    } else {
      Unindex(h.slot);
      Free(h.slot);
    }
  }
}

}  // namespace engine
