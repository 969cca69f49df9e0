// Listener: one cpp-httplib server (plain or TLS) on one port, with the injected faults applied
// before routing. It can stop listening, so connections are refused, and listen again on the same
// port. Start, Stop and Port may be called from any thread; Stop waits for running handlers, and
// wakes any handler sleeping through an injected delay.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "tools/local-services/fault.h"
#include "tools/local-services/fault_table.h"

namespace local_services {

class Listener {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  /// Fills an error answer shaped the way the service answers errors.
  using ErrorWriter = std::function<void(httplib::Response&, int httpStatus, const std::string&)>;

  struct Settings {
    Service service = Service::kGameServer;
    std::string bindAddress = "127.0.0.1";
    /// 0 picks an ephemeral port on the first Start; later Starts reuse it.
    int port = 0;
    /// Both set: serve HTTPS only.
    std::filesystem::path certificateFile;
    std::filesystem::path privateKeyFile;
    std::size_t maxBodyBytes = 262144;
    std::function<void(std::string_view)> log;
    /// A silent connection (no handshake, no next request, a request cut short) is closed after
    /// this long, so that it gives its worker back.
    int64_t idleTimeoutMs = 5000;
  };

  Listener(Settings settings, Handler handler, ErrorWriter errorWriter, const FaultTable& faults);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  /// Binds and starts accepting; true when already listening.
  bool Start(std::string* error);
  /// Stops accepting (connections are refused) and waits for the server thread.
  void Stop();
  bool Listening() const;
  int Port() const;

 private:
  httplib::Server::HandlerResponse ApplyFault(const httplib::Request& request,
                                              httplib::Response& response);
  void Configure(httplib::Server& server);

  Settings settings_;
  const Handler handler_;
  const ErrorWriter errorWriter_;
  const FaultTable& faults_;

  mutable std::mutex control_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;

  std::mutex sleepMutex_;
  std::condition_variable sleepWake_;
  bool stopping_ = false;
};

}  // namespace local_services
