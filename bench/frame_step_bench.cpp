// Frame steps of the game while it talks to its servers: the game's own content on a real clock
// at 60 frames a second, headless, against the local services in-process, against a port that
// refuses every connection, and against a server that accepts connections and never answers.
// Beside the idle game's own requests (sign-in, saves, the time), the probe sends two requests a
// second on the game's client, half of them on fresh connections. No step may wait for the
// network: every step within 4 ms, the median as without servers. On a busy machine other
// processes stretch steps in wall-clock time; the main thread's own processor time per step and
// the steps in which it waited (gave up the processor by itself) say what the game did.
// Each case runs FRAME_STEP_SECONDS of real time (default 10; the long probe is 600), from the
// repository's root (the content folder is read from there, or from TOWER_CONTENT).
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "engine/platform/desktop/local_product_store.h"
#include "engine/time/clock.h"
#include "engine/web/web_request.h"
#include "engine/web/web_service.h"
#include "tools/local-services/local_services.h"

namespace frame_step_bench {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "frame_step_bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::perror("mkdtemp");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

/// A loopback socket: listening and holding every connection without a byte in reply, or bound
/// and closed again so that connections to its port are refused.
class DeadPort {
 public:
  explicit DeadPort(bool stall) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      std::perror("bind");
    port_ = ntohs(address.sin_port);
    if (!stall) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    ::listen(fd_, SOMAXCONN);
    acceptor_ = std::thread([this] {
      for (;;) {
        const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;  // shut down
        std::lock_guard lock(mutex_);
        held_.push_back(connection);
      }
    });
  }
  ~DeadPort() {
    if (fd_ < 0) return;
    ::shutdown(fd_, SHUT_RDWR);
    acceptor_.join();
    ::close(fd_);
    for (const int connection : held_)
      ::close(connection);
  }
  DeadPort(const DeadPort&) = delete;
  DeadPort& operator=(const DeadPort&) = delete;
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<int> held_;
};

enum class Peer { kServices, kRefusing, kStalling };

/// The game booted as the executable does, on its own data directory, with both servers' hosts
/// pointed at `peer`.
class Game {
 public:
  explicit Game(Peer peer) {
    engine::Log::SetStderrLevel(std::getenv("FRAME_STEP_LOG") != nullptr ? engine::LogLevel::Info
                                                                         : engine::LogLevel::Error);
    local_services::Options options;
    options.gameServerPort = 0;
    options.webApiPort = 0;
    options.tlsDirectory = state_.Path() / "tls";
    options.databaseFile = state_.Path() / "services.sqlite3";
    std::string error;
    services_ = local_services::LocalServices::Start(std::move(options), &error);
    if (!services_) {
      error_ = "local services: " + error;
      return;
    }
    int gamePort = services_->GameServerPort();
    int webPort = services_->WebApiPort();
    if (peer != Peer::kServices) {
      dead_.emplace(peer == Peer::kStalling);
      gamePort = webPort = dead_->Port();
    }
    gameServerUrl_ = "https://127.0.0.1:" + std::to_string(gamePort);
    webApiUrl_ = "http://127.0.0.1:" + std::to_string(webPort);
    const char* content = std::getenv("TOWER_CONTENT");
    fs::copy(content != nullptr ? content : "content", content_.Path(),
             fs::copy_options::recursive);
    Write("resources/User/UserController.json",
          R"({"type": "User.UserController", "scheme": "https", "host": "127.0.0.1", "port": )" +
              std::to_string(gamePort) +
              R"(, "serverKey": "idletowerdevkey1", "timeoutSeconds": 10})");
    Write("resources/Common/SyncTime.json",
          R"({"name": "SyncTime", "components": [{"type": "Common.SyncTime", )"
          R"("timeServiceHost": "http://127.0.0.1:)" +
              std::to_string(webPort) + R"(", "requestTimeout": 10}]})");

    engine_.emplace(std::make_unique<engine::RealClock>(),
                    engine::Engine::Options{content_.Path()});
    engine::Storage::SetDataDirectory(*engine_, data_.Path());
    engine::Storage::Prefs();
    engine::ProductStore::Install(*engine_,
                                  engine::LocalProductStore::FromContent(*engine_, data_.Path()));
    engine::Web()->SetCaFile(services_->CertificateFile());
    if (!engine_->scenes().LoadBuildList() || !engine_->scenes().LoadScene(0))
      error_ = "the game scene did not load";
  }
  ~Game() {
    if (engine_) engine_->Quit();
    engine_.reset();
    dead_.reset();
    services_.reset();
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  const std::string& Error() const { return error_; }
  engine::Engine& Engine() { return *engine_; }
  /// The game server's address (HTTPS) and the web API's (HTTP), or the dead port's.
  const std::string& GameServerUrl() const { return gameServerUrl_; }
  const std::string& WebApiUrl() const { return webApiUrl_; }

 private:
  void Write(const std::string& path, const std::string& text) const {
    std::ofstream(content_.Path() / path) << text;
  }

  TempDir state_;
  TempDir content_;
  TempDir data_;
  std::unique_ptr<local_services::LocalServices> services_;
  std::optional<DeadPort> dead_;
  std::optional<engine::Engine> engine_;
  std::string gameServerUrl_;
  std::string webApiUrl_;
  std::string error_;
};

/// Traffic on the game's own client beside what the idle game sends by itself: twice a second a
/// request to each server, every other one on a fresh connection (a new TLS handshake).
class ExtraTraffic {
 public:
  explicit ExtraTraffic(const Game& game) : game_(game) {}

  void Frame(int64_t frame) {
    if (frame % 30 != 0) return;
    const bool fresh = (frame / 30) % 2 == 0;
    for (const std::string& url :
         {game_.GameServerUrl() + "/healthcheck", game_.WebApiUrl() + "/"}) {
      auto request = engine::WebRequest::Get(url);
      request->SetTimeout(10);
      if (fresh) request->SetRequestHeader("Connection", "close");
      request->OnDone(
          [this](engine::WebRequest& done) { ++(done.ResponseCode() != 0 ? answered_ : failed_); });
      engine::Web()->Send(std::move(request));
    }
  }
  int Answered() const { return answered_; }
  int Failed() const { return failed_; }

 private:
  const Game& game_;
  int answered_ = 0;
  int failed_ = 0;
};

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Times the main thread gave up the processor to wait (a lock, a socket, a file).
long ThreadWaits() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

double ProbeSeconds() {
  const char* text = std::getenv("FRAME_STEP_SECONDS");
  const double seconds = text != nullptr ? std::atof(text) : 10.0;
  return seconds > 0 ? seconds : 10.0;
}

// One iteration is the whole run: frames paced as the executable paces them, each step timed.
void BM_FrameSteps(benchmark::State& state) {
  Game game(static_cast<Peer>(state.range(0)));
  if (!game.Error().empty()) {
    state.SkipWithError(game.Error().c_str());
    return;
  }
  using clock = std::chrono::steady_clock;
  const auto frame =
      std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  const auto length = std::chrono::duration<double>(ProbeSeconds());
  std::vector<double> steps;
  std::vector<double> cpuSteps;  // the main thread's own time: what other processes cannot add
  int64_t waitingSteps = 0;
  ExtraTraffic traffic(game);
  for (auto _ : state) {
    const auto start = clock::now();
    auto last = start;
    auto next = start + frame;
    while (clock::now() - start < length) {
      std::this_thread::sleep_until(next);
      traffic.Frame(static_cast<int64_t>(steps.size()));
      const double cpuBefore = ThreadCpuMs();
      const long waitsBefore = ThreadWaits();
      const auto now = clock::now();
      game.Engine().Step(std::chrono::duration<double>(now - last).count());
      const auto stepped = clock::now();
      steps.push_back(std::chrono::duration<double, std::milli>(stepped - now).count());
      cpuSteps.push_back(ThreadCpuMs() - cpuBefore);
      if (steps.size() > 60 && ThreadWaits() != waitsBefore) ++waitingSteps;
      // Said where it happens, so that the game's log lines around it (FRAME_STEP_LOG) tell why.
      if (steps.size() > 60 && steps.back() > 4.0)
        std::fprintf(stderr, "Slow step at %.1f s: %.2f ms, %.2f ms of the main thread's own\n",
                     std::chrono::duration<double>(now - start).count(), steps.back(),
                     cpuSteps.back());
      last = now;
      next = std::max(next + frame, now);
    }
    state.SetIterationTime(std::chrono::duration<double>(clock::now() - start).count());
  }
  std::vector<double> sorted = steps;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double quantile) {
    return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(quantile * (sorted.size() - 1))];
  };
  state.counters["frames"] = static_cast<double>(steps.size());
  state.counters["answered"] = traffic.Answered();
  state.counters["failed"] = traffic.Failed();
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = sorted.empty() ? 0.0 : sorted.back();
  state.counters["over_4ms"] = static_cast<double>(
      std::count_if(steps.begin(), steps.end(), [](double ms) { return ms > 4.0; }));
  // The first second loads and wakes the scene; the same counters without it.
  if (steps.size() > 60) {
    const auto settled = steps.begin() + 60;
    state.counters["max_after_1s_ms"] = *std::max_element(settled, steps.end());
    state.counters["over_4ms_after_1s"] = static_cast<double>(
        std::count_if(settled, steps.end(), [](double ms) { return ms > 4.0; }));
    state.counters["max_cpu_after_1s_ms"] =
        *std::max_element(cpuSteps.begin() + 60, cpuSteps.end());
    state.counters["waiting_steps_after_1s"] = static_cast<double>(waitingSteps);
  }
}

BENCHMARK(BM_FrameSteps)
    ->ArgName("peer")
    ->Arg(static_cast<int>(Peer::kServices))
    ->Arg(static_cast<int>(Peer::kRefusing))
    ->Arg(static_cast<int>(Peer::kStalling))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace frame_step_bench
