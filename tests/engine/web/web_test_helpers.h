// Helpers for web tests, which have no engine frame: pump a client until a condition holds
// (bounded in wall-clock time, waiting on the sockets instead of spinning), and a gate that
// holds server handlers until the test opens it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "engine/web/web_client.h"
#include "engine/web/web_request.h"

namespace web_test {

/// Pumps until `done()` or `seconds` pass; returns `done()`.
inline bool PumpUntil(engine::WebClient& client, const std::function<bool()>& done,
                      double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  client.Pump();
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    client.Wait(20);
    client.Pump();
  }
  return done();
}

inline bool PumpUntilDone(engine::WebClient& client, const engine::WebRequest& request,
                          double seconds = 10) {
  return PumpUntil(
      client, [&] { return request.IsDone(); }, seconds);
}

/// Handlers wait at the gate until it opens, or at most `limit`, so that a server can always
/// stop. Open it before the server is destroyed (the fixtures do so in their destructors).
class Gate {
 public:
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  /// True when opened, false when the limit passed first.
  bool Wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return opened_.wait_for(lock, limit, [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

}  // namespace web_test
