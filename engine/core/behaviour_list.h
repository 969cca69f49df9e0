// BehaviourList: the behaviours one frame callback visits, sorted by (order, creation). Changes
// made while the list is being visited take effect after the visit: removed entries are skipped
// at once, added ones wait for the next visit.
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
  size_t size() const { return entries_.size() + pending_.size(); }

  /// Calls `visit` for each behaviour present when the visit began and not removed since.
  template <class F>
  void ForEach(F&& visit) {
    ++visiting_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = entries_[i].behaviour;
      if (b) visit(b);
    }
    if (--visiting_ == 0) Settle();
  }

 private:
  struct Entry {
    Key key;
    Behaviour* behaviour;  // null once removed during a visit
  };
  void Insert(const Entry& entry);
  void Settle();

  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  int visiting_ = 0;
  bool holes_ = false;
};

}  // namespace engine
