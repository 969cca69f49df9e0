#include "app/game_app.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/application/application.h"
#include "engine/application/command_line.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/io/data_directory.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "engine/web/web_service.h"

namespace app {
namespace {

constexpr const char* kCompany = "Tolvenex";
constexpr const char* kProduct = "IdleTower";
constexpr const char* kLogFile = "idle-tower.log";

void OnSignal(int) {
  GameApp::RequestQuit();
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

std::atomic<bool> GameApp::quitRequested_{false};

void GameApp::RequestQuit() {
  quitRequested_.store(true);
}

std::optional<int> GameApp::ParseCommandLine(int argc, const char* const* argv) {
  engine::CommandLine commandLine;
  commandLine.AddOption({"seconds",
                         engine::CommandLineValue::Double,
                         "N",
                         "Run for N seconds, then quit (default: until SIGINT or SIGTERM).",
                         {}});
  commandLine.AddOption(
      {"content", engine::CommandLineValue::String, "DIR", "Game content folder.", "content"});
  commandLine.AddOption({"data-dir",
                         engine::CommandLineValue::String,
                         "DIR",
                         "Where preferences, saves and the log are kept (default: "
                         "$XDG_DATA_HOME/Tolvenex/IdleTower).",
                         {}});
  commandLine.AddOption({"ca-file",
                         engine::CommandLineValue::String,
                         "FILE",
                         "Trust the certificates in FILE (PEM) for TLS instead of the system's "
                         "(a private game server).",
                         {}});
  commandLine.AddOption({"help", engine::CommandLineValue::None, "", "Show this help.", {}});
  const bool ok = commandLine.Parse(argc, argv);
  const std::string program =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "idle-tower";
  if (commandLine.Has("help")) {
    std::fputs(commandLine.HelpText(program).c_str(), stdout);
    return 0;
  }
  if (!ok || !commandLine.Positional().empty()) {
    for (const auto& error : commandLine.Errors())
      std::fprintf(stderr, "%s\n", error.c_str());
    if (!commandLine.Positional().empty())
      std::fprintf(stderr, "Unexpected argument \"%s\".\n", commandLine.Positional()[0].c_str());
    std::fputs(commandLine.HelpText(program).c_str(), stderr);
    return kUsageError;
  }
  engine::Application::Instance().SetCommandLine(commandLine);
  // Game code quits through the application; the loop ends at the end of that frame.
  engine::Application::Instance().SetQuitHandler([] { GameApp::RequestQuit(); });
  options_.contentRoot = *commandLine.GetString("content");
  if (auto dir = commandLine.GetString("data-dir")) options_.dataDir = *dir;
  if (auto file = commandLine.GetString("ca-file")) options_.caFile = *file;
  if (auto seconds = commandLine.GetDouble("seconds")) {
    if (*seconds < 0.0) {
      std::fprintf(stderr, "--seconds must not be negative.\n");
      return kUsageError;
    }
    options_.seconds = *seconds;
  }
  return std::nullopt;
}

int GameApp::Run() {
  const auto dataDir = engine::DataDirectory::Resolve(kCompany, kProduct, options_.dataDir);
  if (auto created = engine::DataDirectory::Create(dataDir); !created.Ok()) {
    engine::Log::Error("Cannot create the data directory " + dataDir.string() + ": " +
                       created.message);
    return 1;
  }
  if (!engine::Log::SetFile(dataDir / kLogFile))
    engine::Log::Warning("Cannot open the log file in " + dataDir.string() +
                         "; logging to stderr only.");
  engine::Log::Info("Data directory: " + dataDir.string());

  engine::Engine::Options engineOptions;
  engineOptions.contentRoot = options_.contentRoot;
  engine::Engine engine(std::make_unique<engine::RealClock>(), engineOptions);
  engine::Storage::SetDataDirectory(engine, dataDir);
  engine::Storage::Prefs();  // opened now, so that it is saved on quit
  if (options_.caFile) engine::Web()->SetCaFile(std::filesystem::absolute(*options_.caFile));

  if (!engine.scenes().LoadBuildList() || engine.scenes().buildList().empty()) {
    engine::Log::Error("Nothing to run: the build list in " + options_.contentRoot.string() +
                       " names no scene.");
    return 1;
  }
  if (!engine.scenes().LoadScene(0)) return 1;
  const engine::Scene* first = engine.scenes().activeScene();
  engine::Log::Info("Loaded scene \"" + first->path() + "\" with " +
                    std::to_string(first->rootCount()) + " root objects.");

  InstallSignalHandlers();
  using clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration_cast<clock::duration>(
      std::chrono::duration<double>(1.0 / options_.framesPerSecond));
  const auto start = clock::now();
  auto last = start;
  auto next = start + frame;
  while (!quitRequested_.load()) {
    std::this_thread::sleep_until(next);
    const auto now = clock::now();
    engine.Step(std::chrono::duration<double>(now - last).count());
    last = now;
    // Keep the cadence, but after a long stall start afresh instead of running to catch up.
    next = std::max(next + frame, now);
    if (options_.seconds && std::chrono::duration<double>(now - start).count() >= *options_.seconds)
      break;
  }
  engine::Log::Info("Quitting after " + std::to_string(engine.time().frameCount) + " frames.");
  engine.Quit();
  engine::Log::Info("Stopped cleanly.");
  engine::Log::SetFile({});
  return 0;
}

}  // namespace app
