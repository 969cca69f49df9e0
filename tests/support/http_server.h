// HttpServer: a cpp-httplib server on 127.0.0.1 and an ephemeral port, for tests. Handlers are
// added by the setup callback before the server starts; it accepts connections as soon as the
// constructor returns, and the destructor stops it and waits for its handlers to return, so a
// handler that blocks must be released (or time out by itself) before the server is destroyed.
#pragma once

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace testing_support {

class HttpServer {
 public:
  using Setup = std::function<void(httplib::Server&)>;

  /// Certificate and private key files (PEM) for an HTTPS server.
  struct Tls {
    std::filesystem::path certificate;
    std::filesystem::path privateKey;
  };

  /// Plain HTTP. `setup` adds the handlers; the fixture keeps the pre-routing handler (it counts
  /// requests), so the setup must not set one.
  explicit HttpServer(const Setup& setup = {});
  /// HTTPS with the given certificate; `Url` then gives https addresses.
  HttpServer(const Setup& setup, const Tls& tls);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int Port() const { return port_; }
  /// "http://127.0.0.1:<port><path>" ("https://" for a TLS server); `path` starts with '/'.
  std::string Url(std::string_view path) const;
  /// Requests that reached routing so far (counted before their handler runs).
  std::size_t RequestCount() const { return requests_.load(); }

  /// A loopback port on which nothing listens, for connection-refused cases.
  static int UnusedPort();

 private:
  void Start(const Setup& setup);

  std::unique_ptr<httplib::Server> server_;
  bool tls_ = false;
  int port_ = 0;
  std::atomic<std::size_t> requests_{0};
  std::atomic<bool> stopped_{false};
  std::thread thread_;
};

}  // namespace testing_support
