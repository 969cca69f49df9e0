// WebClient: runs WebRequests on one libcurl multi handle, without threads of its own. The
// engine calls `Pump` once per frame on the main thread; all network progress, outcomes and
// completion callbacks happen there and nowhere else. A request in flight is kept alive by the
// client, so the caller may drop it. Destroying the client ends every request still in flight
// as ConnectionError "aborted" and runs its callbacks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "engine/web/web_request.h"

namespace engine {

class WebClient {
 public:
  WebClient();
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  /// Starts the request; it makes progress in later pumps. Refused (false, error line) for a
  /// null request or one sent before. TLS certificate and host name checks are always on.
  bool Send(std::shared_ptr<WebRequest> request);

  /// Non-blocking: ends the aborted requests, moves every transfer on, completes the finished
  /// ones, then runs the callbacks of all completed in that order. A callback may send new
  /// requests (they make progress from the next pump on) but must not pump or destroy the client.
  void Pump();

  /// Blocks until a transfer has something to do or `milliseconds` pass, so that loops without
  /// a frame (tools, tests) need not spin. Does not complete anything: call `Pump` after it.
  void Wait(int milliseconds);

  /// Certificates (PEM) that TLS peers of this client are verified against, alone, instead of
  /// the system's store; empty (the default) means the system's store. Peer and host checks
  /// stay on either way. Applies to requests sent from then on; an unreadable file makes every TLS
  /// request fail as ConnectionError.
  void SetCaFile(std::filesystem::path file) { caFile_ = std::move(file); }
  const std::filesystem::path& CaFile() const { return caFile_; }

  /// Requests sent and not yet completed.
  std::size_t InFlight() const { return transfers_.size(); }

 private:
  struct Transfer;
  struct MultiDeleter {
    void operator()(void* multi) const;
  };

  /// Fills the request's outcome and takes the transfer out of libcurl and the list.
  std::shared_ptr<WebRequest> Complete(Transfer& transfer);

  std::filesystem::path caFile_;
  std::unique_ptr<void, MultiDeleter> multi_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  bool pumping_ = false;
  bool closing_ = false;
};

}  // namespace engine
