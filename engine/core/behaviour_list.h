// BehaviourList: the behaviours one frame callback visits, sorted by (order, creation). Changes
// made while the list is being visited take effect after the visit: removed entries are skipped
// at once, added ones wait for the next visit. Pointers and keys are kept apart so that the
// visit walks a plain array of pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

class BehaviourList {
 public:
  struct Key {
    int order = 0;
    uint64_t creation = 0;
    auto operator<=>(const Key&) const = default;
  };

  void Add(Behaviour* behaviour, Key key);
  void Remove(Behaviour* behaviour, Key key);
  size_t size() const { return items_.size() - holes_ + pending_.size(); }

  /// Calls `visit` for each behaviour present when the visit began and not removed since.
  template <class F>
  void ForEach(F&& visit) {
    if (holes_ > 0 && visiting_ == 0) Compact();
    ++visiting_;
    // Nothing reallocates the array during a visit: additions wait, removals leave holes.
    Behaviour* const* const items = items_.data();
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i) {
      // Behaviours lie far apart: fetching the ones ahead overlaps their cache misses.
      if (i + kFetchAhead < n) __builtin_prefetch(items[i + kFetchAhead]);
      if (Behaviour* b = items[i]) visit(b);
    }
    if (--visiting_ == 0) Settle();
  }

 private:
  static constexpr size_t kFetchAhead = 8;
  struct Pending {
    Key key;
    Behaviour* behaviour;
  };
  size_t LowerBound(const Key& key) const;
  void Insert(Behaviour* behaviour, const Key& key);
  void Compact();
  void Settle();

  std::vector<Behaviour*> items_;  // null where removed and not yet compacted
  std::vector<Key> keys_;
  std::vector<Pending> pending_;
  size_t holes_ = 0;
  int visiting_ = 0;
};

}  // namespace engine
