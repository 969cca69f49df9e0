// CollectorUplink: the analytics stand-ins' way to the test collector of tools/local-services.
// Entries are queued (any thread, never blocking) and posted in batches by a worker thread as
// {"client": ..., "entries": [...]} to the collector's URL. While the collector cannot be
// reached the batch waits and is tried again a moment later; the queue is bounded, and when it
// is full the oldest entries go first. A batch the collector refuses as malformed is dropped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace engine {

class CollectorUplink {
 public:
  static constexpr size_t kMaxQueued = 2000;
  static constexpr size_t kBatchSize = 50;

  /// `url` is the collector's batch endpoint ("http://127.0.0.1:7356/analytics/batch").
  CollectorUplink(std::string url, std::string client, size_t maxQueued = kMaxQueued);
  ~CollectorUplink();
  CollectorUplink(const CollectorUplink&) = delete;
  CollectorUplink& operator=(const CollectorUplink&) = delete;

  void Enqueue(nlohmann::json entry);
  size_t Pending() const;
  uint64_t Delivered() const { return delivered_.load(); }
  uint64_t Dropped() const { return dropped_.load(); }
  /// Blocks until nothing is pending or `seconds` passed; for tests and the quit path.
  bool WaitUntilDelivered(double seconds) const;

 private:
  void Run();
  /// The collector's HTTP status, or 0 when it could not be reached.
  long Post(const std::string& body) const;

  const std::string url_;
  const std::string client_;
  const size_t maxQueued_;
  mutable std::mutex mutex_;
  mutable std::condition_variable wake_;
  std::deque<nlohmann::json> queue_;
  size_t inFlight_ = 0;
  bool stopping_ = false;
  std::atomic<uint64_t> delivered_{0};
  std::atomic<uint64_t> dropped_{0};
  std::thread worker_;
};

}  // namespace engine
