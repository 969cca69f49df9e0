/*
 * Maintains two parallel arrays, pointers and keys, in key order for the frame's visits. A removal
 * only nulls the pointer; its key stays, so binary search still works across holes. Additions
 * during a visit queue up and are merged when the outermost visit ends.
 */
#include "engine/core/behaviour_list.h"

#include <algorithm>

namespace engine {

size_t BehaviourList::LowerBound(const Key& key) const {
  return static_cast<size_t>(std::lower_bound(keys_.begin(), keys_.end(), key) - keys_.begin());
}

void BehaviourList::Insert(Behaviour* behaviour, const Key& key) {
  // New behaviours have the largest creation number, so this is almost always an append.
  if (keys_.empty() || keys_.back() < key) {
    items_.push_back(behaviour);
    keys_.push_back(key);
    return;
  }
  const size_t at = LowerBound(key);
  // The old key still marks the place, so a returning behaviour takes its slot back without
  // shifting anything.
  if (at < keys_.size() && keys_[at] == key && items_[at] == nullptr) {
    items_[at] = behaviour;  // re-enabled before its hole was compacted
    --holes_;
    return;
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), behaviour);
  keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), key);
}

void BehaviourList::Add(Behaviour* behaviour, Key key) {
  if (visiting_ > 0)
    pending_.push_back({key, behaviour});
  else
    Insert(behaviour, key);
}

void BehaviourList::Remove(Behaviour* behaviour, Key key) {
  // A behaviour added and removed within the same visit is still queued and never reaches the
  // arrays.
  auto pending = std::find_if(pending_.begin(), pending_.end(),
                              [&](const Pending& p) { return p.behaviour == behaviour; });
  if (pending != pending_.end()) {
    pending_.erase(pending);
    return;
  }
  // A hole, filled by a later compaction: removing many behaviours stays linear.
  for (size_t at = LowerBound(key); at < keys_.size() && keys_[at] == key; ++at) {
    if (items_[at] == behaviour) {
      items_[at] = nullptr;
      ++holes_;
      return;
    }
  }
}

// Moves pointer and key together, which keeps both arrays aligned and in order.
void BehaviourList::Compact() {
  size_t out = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i]) continue;
    items_[out] = items_[i];
    keys_[out] = keys_[i];
    ++out;
  }
  items_.resize(out);
  keys_.resize(out);
  holes_ = 0;
}

void BehaviourList::Settle() {
  // Of 10 slots, 6 holes trigger compaction here and 5 do not.
  if (holes_ > items_.size() / 2) Compact();
  std::vector<Pending> added;
  added.swap(pending_);
  for (const Pending& p : added)
    Insert(p.behaviour, p.key);
}

}  // namespace engine
