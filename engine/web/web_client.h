// WebClient: runs WebRequests on one libcurl multi handle driven by a worker thread of its own,
// so that connecting, TLS, reading files and waiting for slow peers never happen on the thread
// that steps frames. The engine calls `Pump` once per frame on the main thread; outcomes are
// filled in and completion callbacks run there and nowhere else. A request in flight is kept
// alive by the client, so the caller may drop it. Connections and the certificate store are kept
// between requests. Destroying the client ends every request still in flight as ConnectionError
// "aborted" and runs its callbacks.
#pragma once

#include <cstddef>
#include <cstdint>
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

  /// Hands the request to the worker, which starts it at once; its outcome arrives in a later
  /// pump. Refused (false, error line) for a null request or one sent before. TLS certificate and
  /// host name checks are always on.
  bool Send(std::shared_ptr<WebRequest> request);

  /// Non-blocking: ends the aborted requests, fills in the outcomes the worker has finished, then
  /// runs the callbacks of all completed in that order. A callback may send new requests but must
  /// not pump or destroy the client.
  void Pump();

  /// Blocks until a request can be completed by `Pump` or `milliseconds` pass, so that loops
  /// without a frame (tools, tests) need not spin. Does not complete anything: call `Pump` after.
  void Wait(int milliseconds);

  /// Certificates (PEM) that TLS peers of this client are verified against, alone, instead of
  /// the system's bundle; empty (the default) means the system's bundle. Peer and host checks
  /// stay on either way. Applies to requests sent from then on; an unreadable file makes every TLS
  /// request fail as ConnectionError. A file is read once and its certificates kept for a day.
  void SetCaFile(std::filesystem::path file) { caFile_ = std::move(file); }
  const std::filesystem::path& CaFile() const { return caFile_; }

  /// Requests sent and not yet completed.
  std::size_t InFlight() const { return inFlight_.size(); }

 private:
  struct Transfer;
  struct Finished;
  class Worker;
  struct Sent {
    std::uint64_t id = 0;
    std::shared_ptr<WebRequest> request;
  };

  std::filesystem::path caFile_;
  std::vector<Sent> inFlight_;  // in the order sent
  std::unique_ptr<Worker> worker_;
  std::uint64_t nextId_ = 1;
  bool pumping_ = false;
  bool closing_ = false;
};

}  // namespace engine
