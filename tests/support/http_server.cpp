#include "tests/support/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testing_support {
namespace {

// Enough workers that many concurrent clients and a few blocked handlers never starve the rest.
constexpr std::size_t kWorkers = 32;
// Short, so that idle keep-alive connections do not hold workers (and the destructor) long.
constexpr time_t kKeepAliveSeconds = 1;

}  // namespace

HttpServer::HttpServer(const Setup& setup) : server_(std::make_unique<httplib::Server>()) {
  Start(setup);
}

HttpServer::HttpServer(const Setup& setup, const Tls& tls)
    : server_(
          std::make_unique<httplib::SSLServer>(tls.certificate.c_str(), tls.privateKey.c_str())),
      tls_(true) {
  if (!server_->is_valid())
    throw std::runtime_error("HttpServer: cannot load " + tls.certificate.string() + " and " +
                             tls.privateKey.string());
  Start(setup);
}

void HttpServer::Start(const Setup& setup) {
  // httplib takes ownership of the queue it gets from this factory.
  server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  server_->set_keep_alive_timeout(kKeepAliveSeconds);
  if (setup) setup(*server_);
  server_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
    ++requests_;
    return httplib::Server::HandlerResponse::Unhandled;
  });

  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("HttpServer: cannot bind a port on 127.0.0.1");
  // The socket listens from here on; connections wait in its backlog until the loop accepts.
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    stopped_ = true;
  });
  // stop() only works once the accept loop runs, so the constructor waits for it (it starts at
  // once: nothing comes before it on that thread).
  while (!server_->is_running() && !stopped_)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (stopped_) {
    thread_.join();
    throw std::runtime_error("HttpServer: the accept loop ended at once");
  }
}

HttpServer::~HttpServer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string HttpServer::Url(std::string_view path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
         std::string(path);
}

int HttpServer::UnusedPort() {
  // A port the kernel just handed out and took back: nothing listens there, and ephemeral
  // ports are not handed out again right away.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("HttpServer::UnusedPort: socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  ::close(fd);
  if (!ok) throw std::runtime_error("HttpServer::UnusedPort: bind failed");
  return ntohs(address.sin_port);
}

}  // namespace testing_support
