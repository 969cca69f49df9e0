#include "engine/core/behaviour_list.h"

#include <algorithm>

namespace engine {

void BehaviourList::Insert(const Entry& entry) {
  // New behaviours have the largest creation number, so this is almost always an append.
  if (entries_.empty() || entries_.back().key < entry.key) {
    entries_.push_back(entry);
    return;
  }
  auto at = std::lower_bound(entries_.begin(), entries_.end(), entry.key,
                             [](const Entry& e, const Key& k) { return e.key < k; });
  entries_.insert(at, entry);
}

void BehaviourList::Add(Behaviour* behaviour, Key key) {
  if (visiting_ > 0)
    pending_.push_back({key, behaviour});
  else
    Insert({key, behaviour});
}

void BehaviourList::Remove(Behaviour* behaviour, Key key) {
  auto pending = std::find_if(pending_.begin(), pending_.end(),
                              [&](const Entry& e) { return e.behaviour == behaviour; });
  if (pending != pending_.end()) {
    pending_.erase(pending);
    return;
  }
  auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const Entry& e, const Key& k) { return e.key < k; });
  if (at == entries_.end() || at->behaviour != behaviour) return;
  if (visiting_ > 0) {
    at->behaviour = nullptr;
    holes_ = true;
  } else {
    entries_.erase(at);
  }
}

void BehaviourList::Settle() {
  if (holes_) {
    std::erase_if(entries_, [](const Entry& e) { return e.behaviour == nullptr; });
    holes_ = false;
  }
  std::vector<Entry> added;
  added.swap(pending_);
  for (const Entry& e : added)
    Insert(e);
}

}  // namespace engine
