// TimerQueue: timers ordered by due time, then by the order number they were given. A frame
// takes only the timers that are due, so a timer far in the future costs nothing per frame.
// Removal is lazy: the owner of the queue drops timers that went stale when it takes them, or
// all at once with RemoveIf when many have piled up.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class TimerQueue {
 public:
  struct Timer {
    double due;
    uint64_t order;
    T item;
  };

  void Push(double due, uint64_t order, const T& item) {
    heap_.push_back({due, order, item});
    std::push_heap(heap_.begin(), heap_.end(), Later);
  }

  /// Appends every timer due at `now` or earlier to `out`, earliest first.
  void TakeDue(double now, std::vector<Timer>& out) {
    while (!heap_.empty() && heap_.front().due <= now) {
      std::pop_heap(heap_.begin(), heap_.end(), Later);
      out.push_back(heap_.back());
      heap_.pop_back();
    }
  }

  template <class Stale>
  void RemoveIf(Stale stale) {
    std::erase_if(heap_, [&](const Timer& t) { return stale(t.item); });
    std::make_heap(heap_.begin(), heap_.end(), Later);
  }

  size_t size() const { return heap_.size(); }
  bool empty() const { return heap_.empty(); }

 private:
  /// The heap's "less": the top is the earliest timer, the first given among equal ones.
  static bool Later(const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
  }
  std::vector<Timer> heap_;
};

}  // namespace engine
