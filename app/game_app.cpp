#include "app/game_app.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

#include "app/developer_content.h"
#include "app/first_session.h"
#include "app/game_identity.h"
#include "engine/application/application.h"
#include "engine/application/command_line.h"
#include "engine/audio/audio_output.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/desktop/desktop_window.h"
#include "engine/graphics/screen.h"
#include "engine/image/png_file.h"
#include "engine/io/data_directory.h"
#include "engine/io/file_write.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "engine/platform/desktop/desktop_sdk_clients.h"
#include "engine/platform/desktop/file_notifications.h"
#include "engine/platform/desktop/local_product_store.h"
#include "engine/random/random.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/time/clock.h"
#include "engine/web/web_service.h"
#include "sdk/tools/currency_converter.h"
#include "sdk/tools/tolvenex_settings.h"
#include "services/audio/sound_behaviours.h"

namespace app {
namespace {

constexpr const char* kLogFile = "idle-tower.log";
constexpr const char* kDeviceIdKey = "DesktopStandIns::DeviceId";

// Runs in signal context, where little may be called, so it only stores the flag and leaves the
// real shutdown to the loop.
void OnSignal(int) {
  GameApp::RequestQuit();
}

// One side of "WxH": digits only, 1..16384 (sscanf would wrap a long number round).
bool ParseSide(std::string_view text, int& side) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
      text.front() == '-' || value < 1 || value > 16384)
    return false;
  side = value;
  return true;
}

/// "WxH" with both sides 1..16384.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseSide(std::string_view(text).substr(0, x), w) ||
      !ParseSide(std::string_view(text).substr(x + 1), h))
    return false;
  width = w;
  height = h;
  return true;
}

// Why a screenshot must not be written to `path`, or nothing when it may: the PNG replaces the
// file by a rename, so only a regular file (or a new name) may stand there, never a link, a FIFO
// or a device node.
std::optional<std::string> ScreenshotTargetProblem(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0)
    return errno == ENOENT ? std::nullopt
                           : std::optional<std::string>(std::string("cannot look at it: ") +
                                                        std::strerror(errno));
  if (S_ISREG(info.st_mode)) return std::nullopt;
  if (S_ISLNK(info.st_mode)) return "it is a symbolic link";
  if (S_ISDIR(info.st_mode)) return "it is a directory";
  return "it is not a regular file";
}

// "L,T,R,B": four insets in pixels, each from 0 to 16384.
bool ParseInsets(const std::string& text, std::array<float, 4>& insets) {
  float v[4] = {};
  char rest = 0;
  // The same trailing probe: "0,90,0,60" returns 4, while a fifth value or a unit behind the last
  // number returns 5. %f also reads "inf" and "nan", which the range test below turns away.
  if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &v[0], &v[1], &v[2], &v[3], &rest) != 4)
    return false;
  for (float inset : v)
    if (!(inset >= 0.0f && inset <= 16384.0f)) return false;  // NaN fails here too
  std::copy(std::begin(v), std::end(v), insets.begin());
  return true;
}

// A log that is not a regular file (a FIFO, a device) is kept apart and a new one started.
void OpenLogFile(const std::filesystem::path& file) {
  if (engine::Log::SetFile(file)) return;
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(file, ec);
  std::optional<std::filesystem::path> aside;
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
      !std::filesystem::is_directory(status))
    aside = engine::SetFileAside(file, "unreadable");
  if (aside && engine::Log::SetFile(file)) {
    engine::Log::Warning("The log file " + file.string() + " was not a regular file; kept as " +
                         aside->string() + ".");
    return;
  }
  engine::Log::Warning("Cannot open the log file " + file.string() + "; logging to stderr only.");
}

/// The desktop stand-ins of the SDK's platform clients, on the maker's web API of the settings
/// (the local services' advert server and test collector).
void InstallSdkStandIns(engine::Engine& engine, const std::optional<std::string>& simCountry) {
  engine::Prefs& prefs = engine::Storage::Prefs();
  if (!prefs.HasKey(kDeviceIdKey))
    prefs.SetString(kDeviceIdKey,
                    "desktop-" + std::to_string(engine::Random::Range(100000, 999999)));
  engine::InstallDesktopSdkClients(engine, Tolvenex::TolvenexSettings::Instance().apiHost,
                                   simCountry, prefs.GetString(kDeviceIdKey));
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

void GameApp::InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  // No other signal is blocked while the handler runs. The flags stay zero from the initialiser,
  // so SA_RESTART is off and a blocking system call cut short by the signal may return EINTR.
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Static because a signal handler has no object to work on. Nothing sets it back to false, so a
// request made before Run still counts, and the loop then runs no frame at all.
std::atomic<bool> GameApp::quitRequested_{false};

GameApp::GameApp() {
  engine::Application::ResetInstance(GameIdentity());
}

void GameApp::RequestQuit() {
  quitRequested_.store(true);
}

std::optional<int> GameApp::ParseCommandLine(int argc, const char* const* argv) {
  const engine::Application& application = engine::Application::Instance();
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
                         "$XDG_DATA_HOME/" +
                             application.CompanyName() + "/" + application.ProductName() + ").",
                         {}});
  commandLine.AddOption({"ca-file",
                         engine::CommandLineValue::String,
                         "FILE",
                         "Trust the certificates in FILE (PEM) for TLS instead of the system's "
                         "(a private game server).",
                         {}});
  commandLine.AddOption({"frames",
                         engine::CommandLineValue::Int,
                         "N",
                         "Run N frames, then quit (with --screenshot: draw the last one).",
                         {}});
  commandLine.AddOption({"headless",
                         engine::CommandLineValue::None,
                         "",
                         "Run without a window, even when a display is there.",
                         {}});
  commandLine.AddOption({"mute",
                         engine::CommandLineValue::None,
                         "",
                         "Open no sound device, even in a window (the automated tests' windows).",
                         {}});
  commandLine.AddOption({"screenshot",
                         engine::CommandLineValue::String,
                         "FILE",
                         "Draw the last frame offscreen (no display needed) into FILE (PNG) and "
                         "quit; after 1 frame unless --seconds or --frames say otherwise.",
                         {}});
  commandLine.AddOption({"size",
                         engine::CommandLineValue::String,
                         "WxH",
                         "Size of the window or the screenshot in pixels (default: 540x960).",
                         {}});
  commandLine.AddOption({"safe-area",
                         engine::CommandLineValue::String,
                         "L,T,R,B",
                         "Leave these many pixels at the left, top, right and bottom edges out of "
                         "the screen's safe area (a phone's notch and corners), e.g. 0,90,0,60.",
                         {}});
  commandLine.AddOption({"seed",
                         engine::CommandLineValue::Int,
                         "N",
                         "Fix the random draws to the sequence of N, so that a run repeats.",
                         {}});
  commandLine.AddOption({"sim-country",
                         engine::CommandLineValue::String,
                         "CC",
                         "Report CC (two letters, e.g. FR) as the SIM card's country, for trying "
                         "the privacy consent paths.",
                         {}});
  commandLine.AddOption({"dev",
                         engine::CommandLineValue::None,
                         "",
                         "Developer mode: the on-screen console (back-quote key), the frame-time "
                         "label and the menu's cheats.",
                         {}});
  commandLine.AddOption({"play",
                         engine::CommandLineValue::None,
                         "",
                         "Play a new player's first session by itself through the interface, "
                         "then quit (`make play`; start from an empty --data-dir).",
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
  options_.play = commandLine.Has("play");
  if (auto dir = commandLine.GetString("data-dir")) {
    // An empty path would put the saves and the log in whatever the current directory is.
    if (dir->empty()) {
      std::fprintf(stderr, "--data-dir must name a directory.\n");
      return kUsageError;
    }
    options_.dataDir = *dir;
  }
  if (auto file = commandLine.GetString("ca-file")) options_.caFile = *file;
  if (auto seed = commandLine.GetInt("seed")) options_.seed = *seed;
  if (auto seconds = commandLine.GetDouble("seconds")) {
    // NaN compares false with everything, so the range check is written to let it fail.
    if (!(*seconds >= 0.0 && *seconds <= kMaxSeconds)) {
      std::fprintf(stderr, "--seconds must be a number from 0 to %.0f, not \"%s\".\n", kMaxSeconds,
                   commandLine.GetString("seconds")->c_str());
      return kUsageError;
    }
    options_.seconds = *seconds;
  }
  if (commandLine.Has("frames")) {
    const auto frames = commandLine.GetInt("frames");
    if (!frames || *frames < 1) {
      std::fprintf(stderr, "--frames must be a whole number of at least 1.\n");
      return kUsageError;
    }
    options_.frames = *frames;
  }
  if (auto size = commandLine.GetString("size")) {
    if (!ParseSize(*size, options_.width, options_.height)) {
      std::fprintf(stderr, "--size must be WxH with sides from 1 to 16384, e.g. 540x960.\n");
      return kUsageError;
    }
  }
  if (auto insets = commandLine.GetString("safe-area")) {
    std::array<float, 4> values{};
    if (!ParseInsets(*insets, values)) {
      std::fprintf(stderr,
                   "--safe-area must be L,T,R,B in pixels from 0 to 16384, e.g. 0,90,0,60.\n");
      return kUsageError;
    }
    options_.safeAreaInsets = values;
  }
  options_.headless = commandLine.Has("headless");
  options_.mute = commandLine.Has("mute");
  options_.dev = commandLine.Has("dev");
  SetDeveloperMode(options_.dev);
  if (auto country = commandLine.GetString("sim-country")) {
    const bool letters = country->size() == 2 &&
                         std::isalpha(static_cast<unsigned char>((*country)[0])) &&
                         std::isalpha(static_cast<unsigned char>((*country)[1]));
    if (!letters) {
      std::fprintf(stderr, "--sim-country must be two letters, e.g. FR.\n");
      return kUsageError;
    }
    options_.simCountry = *country;
  }
  if (auto file = commandLine.GetString("screenshot")) {
    if (auto problem = ScreenshotTargetProblem(*file)) {
      std::fprintf(stderr, "--screenshot cannot write to \"%s\": %s.\n", file->c_str(),
                   problem->c_str());
      return kUsageError;
    }
    options_.screenshot = *file;
    if (!options_.seconds && !options_.frames) options_.frames = 1;
  }
  return std::nullopt;
}

int GameApp::Run() {
  const engine::Application& application = engine::Application::Instance();
  const auto dataDir = engine::DataDirectory::Resolve(application.CompanyName(),
                                                      application.ProductName(), options_.dataDir);
  if (auto created = engine::DataDirectory::Create(dataDir); !created.Ok()) {
    engine::Log::Error("Cannot create the data directory " + dataDir.string() + ": " +
                       created.message);
    return 1;
  }
  std::string lockError;
  const std::optional<engine::DataDirectoryLock> lock =
      engine::DataDirectoryLock::Take(dataDir, &lockError);
  if (!lock) {
    engine::Log::Error("Cannot start: " + lockError + ".");
    return 1;
  }
  OpenLogFile(dataDir / kLogFile);
  engine::Log::Info("Data directory: " + dataDir.string());

  engine::Engine::Options engineOptions;
  engineOptions.contentRoot = options_.contentRoot;
  engine::Engine engine(std::make_unique<engine::RealClock>(), engineOptions);
  if (options_.seed) {
    engine::Random::InitState(*options_.seed);
    engine::Log::Info("Random seed: " + std::to_string(*options_.seed));
  }
  if (options_.safeAreaInsets) {
    const auto& [left, top, right, bottom] = *options_.safeAreaInsets;
    engine::Screen::SetSafeAreaInsets(left, top, right, bottom);
    engine::Log::Info(
        "Safe area insets (left, top, right, bottom): " + std::to_string(static_cast<int>(left)) +
        ", " + std::to_string(static_cast<int>(top)) + ", " +
        std::to_string(static_cast<int>(right)) + ", " + std::to_string(static_cast<int>(bottom)) +
        " pixels.");
  }
  engine::Storage::SetDataDirectory(engine, dataDir);
  engine::Storage::Prefs();  // opened now, so that it is saved on quit
  engine::ProductStore::Install(engine, engine::LocalProductStore::FromContent(engine, dataDir));
  engine::LocalNotifications::Install(std::make_unique<engine::FileNotifications>(dataDir));
  Audio::DeviceAudio::Source = [] { return engine::AudioOutput::masterVolume(); };
  if (options_.caFile) engine::Web()->SetCaFile(std::filesystem::absolute(*options_.caFile));
  InstallSdkStandIns(engine, options_.simCountry);

  // The window (or the offscreen target) comes first, so that the screen's size is known when
  // the first scene's objects wake up.
  std::unique_ptr<engine::DesktopWindow> window;
  std::unique_ptr<engine::OffscreenRenderer> offscreen;
  if (options_.screenshot) {
    std::string error;
    offscreen = engine::OffscreenRenderer::Create(options_.width, options_.height, &error);
    if (!offscreen) {
      engine::Log::Error("Cannot draw a screenshot: " + error);
      engine.Quit();
      return 1;
    }
    engine::Log::Info("Drawing offscreen at " + SizeText(options_.width, options_.height) +
                      " with " + offscreen->description() + ".");
  } else if (options_.headless) {
    engine::Log::Info("Running headless.");
  } else if (!engine::DesktopWindow::DisplayAvailable()) {
    engine::Log::Info("No display: running headless.");
  } else {
    std::string error;
    engine::DesktopWindow::Options windowOptions;
    windowOptions.width = options_.width;
    windowOptions.height = options_.height;
    window = engine::DesktopWindow::Open(
        engine, windowOptions, [] { RequestQuit(); }, &error);
    if (window) {
      engine::Log::Info("Window of " + SizeText(window->pixelWidth(), window->pixelHeight()) +
                        " pixels with " + window->description() + ".");
      // Only the window is heard: headless runs and screenshots never open a sound card.
      if (!options_.mute && engine::AudioOutput::OpenDefaultDevice())
        engine::Log::Info("Sound through the default output device.");
    } else
      engine::Log::Warning("Cannot open a window (" + error + "); running headless.");
  }

  if (!engine.scenes().LoadBuildList() || engine.scenes().buildList().empty()) {
    engine::Log::Error("Nothing to run: the build list in " + options_.contentRoot.string() +
                       " names no scene.");
    return 1;
  }
  Tolvenex::CurrencyConverter::Init();
  InstallDeveloperContent(engine);
  if (!engine.scenes().LoadScene(0)) return 1;
  const engine::Scene* first = engine.scenes().activeScene();
  engine::Log::Info("Loaded scene \"" + first->path() + "\" with " +
                    std::to_string(first->rootCount()) + " root objects.");
  engine::Ref<FirstSession> session;
  if (options_.play) {
    engine::GameObject& player = engine::GameObject::Create("FirstSession");
    engine.scenes().DontDestroyOnLoad(player);
    session = player.AddComponent<FirstSession>();
  }

  using clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration_cast<clock::duration>(
      std::chrono::duration<double>(1.0 / options_.framesPerSecond));
  const auto start = clock::now();
  auto last = start;
  auto next = start + frame;
  int64_t frames = 0;
  while (!quitRequested_.load()) {
    // Presenting waits for the display when vsync is on; a minimised window may not wait.
    if (!window || !window->pacesFrames() || engine.paused()) std::this_thread::sleep_until(next);
    if (window) window->PumpEvents();
    if (quitRequested_.load()) break;  // the window was closed
    const auto now = clock::now();
    engine.Step(std::chrono::duration<double>(now - last).count());
    ++frames;
    last = now;
    if (window && !engine.paused()) window->Present();
    // Every frame, as a window presents them: the last one shows what the player would see.
    if (offscreen) offscreen->Render();
    // Keep the cadence, but after a long stall start afresh instead of running to catch up.
    next = std::max(next + frame, now);
    if (options_.seconds && std::chrono::duration<double>(now - start).count() >= *options_.seconds)
      break;
    if (options_.frames && frames >= *options_.frames) break;
    if (options_.play && (!session || session->Done())) break;
  }
  int exitCode = 0;
  if (offscreen) {
    if (frames == 0) offscreen->Render();  // stopped before its first frame
    std::string error;
    // Checked again: something may have taken the name while the game ran.
    if (auto problem = ScreenshotTargetProblem(*options_.screenshot)) {
      engine::Log::Error("Cannot write the screenshot to " + options_.screenshot->string() + ": " +
                         *problem + ".");
      exitCode = 1;
    } else if (engine::PngFile::Write(*options_.screenshot, offscreen->Capture(), &error)) {
      engine::Log::Info("Screenshot written to " + options_.screenshot->string() + ".");
    } else {
      engine::Log::Error("Cannot write the screenshot: " + error);
      exitCode = 1;
    }
  }
  // A play that got stuck fails, so that `make play` does not go on to the return.
  if (session && session->Stuck()) exitCode = 1;
  engine::Log::Info("Quitting after " + std::to_string(engine.time().frameCount) + " frames.");
  engine.Quit();
  engine::Log::Info("Stopped cleanly.");
  window.reset();
  offscreen.reset();
  engine::Log::SetFile({});
  return exitCode;
}

}  // namespace app
