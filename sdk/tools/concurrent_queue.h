// ConcurrentQueue: a first-in first-out queue any thread may fill and drain; every access takes
// the queue's lock.
#pragma once

#include <deque>
#include <mutex>

namespace Tolvenex {

template <class T>
class ConcurrentQueue {
 public:
  void Enqueue(T item) {
    std::lock_guard lock(queueLock);
    queue.push_back(std::move(item));
  }

  /// Takes the oldest item; false, with `item` reset to T's default, when the queue is empty.
  bool TryDequeue(T& item) {
    std::lock_guard lock(queueLock);
    if (queue.empty()) {
      item = T{};
      return false;
    }
    item = std::move(queue.front());
    queue.pop_front();
    return true;
  }

 private:
  std::mutex queueLock;
  std::deque<T> queue;
};

}  // namespace Tolvenex
