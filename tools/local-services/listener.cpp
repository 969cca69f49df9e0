#include "tools/local-services/listener.h"

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace local_services {
namespace {

const char* StatusText(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 414:
      return "URI Too Long";
    case 431:
      return "Request Header Fields Too Large";
    case 503:
      return "Service Unavailable";
    default:
      return "Internal Server Error";
  }
}

// Each connection holds a worker from its accept until it is served or times out. A fixed pool
// let a burst of silent ones (a port scan, clients that give up mid-handshake) hold every
// worker, and real clients queued behind them for whole time-outs (200 silent: 10 s). This pool
// starts a worker whenever a connection is accepted and none is free, up to a bound far above
// any burst a loopback stand-in meets, so a silent connection costs an idle thread, never a
// real client's wait.
class ElasticPool final : public httplib::TaskQueue {
 public:
  ElasticPool(std::size_t initial, std::size_t maximum) : maximum_(maximum) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < initial; ++i)
      threads_.emplace_back([this] { Work(); });
  }
  ~ElasticPool() override { shutdown(); }

  void enqueue(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (idle_ < tasks_.size() && threads_.size() < maximum_)
      threads_.emplace_back([this] { Work(); });
    else
      wake_.notify_one();
  }

  void shutdown() override {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& thread : threads)
      thread.join();
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      --idle_;
      // Accepted connections are still served on the way out, as httplib's own pool does.
      if (tasks_.empty()) return;
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      lock.lock();
    }
  }

  const std::size_t maximum_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

constexpr std::size_t kInitialWorkers = 16;
constexpr std::size_t kMaximumWorkers = 2048;

}  // namespace

Listener::Listener(Settings settings, Handler handler, ErrorWriter errorWriter,
                   const FaultTable& faults)
    : settings_(std::move(settings)),
      handler_(std::move(handler)),
      errorWriter_(std::move(errorWriter)),
      faults_(faults),
      port_(settings_.port) {}

Listener::~Listener() {
  Stop();
}

void Listener::Configure(httplib::Server& server) {
  server.set_payload_max_length(settings_.maxBodyBytes);
  // The handshake waits on reads too, so the read time-out bounds it.
  const std::chrono::milliseconds idle(settings_.idleTimeoutMs);
  server.set_read_timeout(idle);
  server.set_write_timeout(idle);
  // Whole seconds only; at least one, since zero would close every kept-alive connection at once.
  server.set_keep_alive_timeout(std::max<time_t>(1, (settings_.idleTimeoutMs + 999) / 1000));
  // The server owns and deletes its task queue.
  server.new_task_queue = [] { return new ElasticPool(kInitialWorkers, kMaximumWorkers); };
  server.set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        return ApplyFault(request, response);
      });
  const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    try {
      handler_(request, response);
    } catch (const std::exception&) {
      // A handler bug must not take the server thread down; the client sees a plain 500.
      response = httplib::Response();
      errorWriter_(response, 500, "Internal server error.");
    }
  };
  // Routing is the service's own, so that a known path with a wrong method can be told apart
  // from an unknown path.
  server.Get(".*", handle);
  server.Post(".*", handle);
  server.Put(".*", handle);
  server.Delete(".*", handle);
  server.Patch(".*", handle);
  server.Options(".*", handle);
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [this](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        // The real server refuses an oversized body as bad input, not with 413.
        if (response.status == 413) {
          errorWriter_(response, 400, "http: request body too large");
        } else {
          errorWriter_(response, response.status, StatusText(response.status));
        }
        return httplib::Server::HandlerResponse::Handled;
      }));
  server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
    if (settings_.log) {
      settings_.log(request.method + " " + request.path + " " + std::to_string(response.status));
    }
  });
}

httplib::Server::HandlerResponse Listener::ApplyFault(const httplib::Request& request,
                                                      httplib::Response& response) {
  const auto fault = faults_.Find(settings_.service, request.path);
  if (!fault) return httplib::Server::HandlerResponse::Unhandled;
  if (fault->delayMs > 0) {
    std::unique_lock lock(sleepMutex_);
    sleepWake_.wait_for(lock, std::chrono::milliseconds(fault->delayMs),
                        [this] { return stopping_; });
  }
  // Answered before the request's body is read: the connection closes, or the body's bytes
  // would be taken for the next request on it.
  if (fault->errorStatus != 0) {
    errorWriter_(response, fault->errorStatus, "Injected failure");
    response.set_header("Connection", "close");
    return httplib::Server::HandlerResponse::Handled;
  }
  if (fault->garbage || fault->emptyBody) {
    response.status = 200;
    response.set_content(fault->garbage ? kGarbageBody : "", "application/json");
    response.set_header("Connection", "close");
    return httplib::Server::HandlerResponse::Handled;
  }
  return httplib::Server::HandlerResponse::Unhandled;
}

bool Listener::Start(std::string* error) {
  std::lock_guard lock(control_);
  if (server_) return true;
  std::unique_ptr<httplib::Server> server;
  if (!settings_.certificateFile.empty()) {
    auto tls = std::make_unique<httplib::SSLServer>(settings_.certificateFile.c_str(),
                                                    settings_.privateKeyFile.c_str());
    if (!tls->is_valid()) {
      *error = "cannot load the certificate " + settings_.certificateFile.string() + " and key " +
               settings_.privateKeyFile.string();
      return false;
    }
    server = std::move(tls);
  } else {
    server = std::make_unique<httplib::Server>();
  }
  Configure(*server);
  int boundSocket = -1;
  server->set_socket_options([&boundSocket](socket_t sock) {
    httplib::default_socket_options(sock);
    boundSocket = sock;
  });
  if (port_ == 0) {
    port_ = server->bind_to_any_port(settings_.bindAddress);
    if (port_ < 0) port_ = 0;
    if (port_ == 0) {
      *error = "cannot bind " + settings_.bindAddress + " to an ephemeral port";
      return false;
    }
  } else if (!server->bind_to_port(settings_.bindAddress, port_)) {
    *error = "cannot listen on " + settings_.bindAddress + ":" + std::to_string(port_);
    return false;
  }
  server->set_socket_options(httplib::default_socket_options);
  // The library listens with a backlog of five, so a burst of connections beyond it waits out a
  // second of SYN retransmission; listening again on the bound socket only raises the backlog.
  if (boundSocket >= 0) ::listen(boundSocket, SOMAXCONN);
  {
    std::lock_guard sleepLock(sleepMutex_);
    stopping_ = false;
  }
  auto finished = std::make_shared<std::atomic<bool>>(false);
  httplib::Server* raw = server.get();
  thread_ = std::thread([raw, finished] {
    raw->listen_after_bind();
    finished->store(true);
  });
  // stop() is ignored until the accept loop runs, so wait for it before anyone may call Stop.
  while (!raw->is_running() && !finished->load())
    std::this_thread::yield();
  if (finished->load()) {
    thread_.join();
    *error = "the server on port " + std::to_string(port_) + " stopped at once";
    return false;
  }
  server_ = std::move(server);
  return true;
}

void Listener::Stop() {
  std::lock_guard lock(control_);
  if (!server_) return;
  {
    std::lock_guard sleepLock(sleepMutex_);
    stopping_ = true;
  }
  sleepWake_.notify_all();
  server_->stop();
  thread_.join();
  server_.reset();
}

bool Listener::Listening() const {
  std::lock_guard lock(control_);
  return server_ != nullptr;
}

int Listener::Port() const {
  std::lock_guard lock(control_);
  return port_;
}

}  // namespace local_services
