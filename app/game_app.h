// GameApp: the executable's life: parse the command line, open the data directory and the log
// file, boot the engine on the content, load the first scene of the build list, run frames in
// real time at 60 a second, and on --seconds, --frames, SIGINT, SIGTERM or the window closing
// run the quit sequence so that preferences and saves are written before the process ends.
// It shows the game in a window when a display is there, runs headless when asked or when none
// is (then nothing loads SDL's video or GL), and with --screenshot draws the last frame offscreen
// into a PNG.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  std::filesystem::path contentRoot = "content";
  std::optional<std::filesystem::path> dataDir;
  /// Certificates (PEM) TLS servers are checked against instead of the system's store.
  std::optional<std::filesystem::path> caFile;
  std::optional<double> seconds;  ///< Run this long, then quit; absent: until a signal.
  std::optional<int64_t> frames;  ///< Run this many frames, then quit.
  bool headless = false;          ///< Never open a window, even with a display.
  bool mute = false;              ///< Never open a sound device, even in a window.
  std::optional<std::filesystem::path> screenshot;  ///< Draw the last frame into this PNG.
  int width = 540;                                  ///< Window or screenshot size.
  int height = 960;
  /// Fixes the engine's random draws to the sequence of this seed.
  std::optional<int32_t> seed;
  /// Pixels the screen's safe area leaves out at the left, top, right and bottom edges, as a
  /// phone's notch and rounded corners would.
  std::optional<std::array<float, 4>> safeAreaInsets;
  double framesPerSecond = 60.0;
  /// The SIM card's country the desktop stand-in of the maker's library reports (a desktop has
  /// none), for trying the consent paths.
  std::optional<std::string> simCountry;
  /// Play the scripted first session (app/first_session.h), then quit.
  bool play = false;
  /// Developer mode: the on-screen console, the frame-time label and the menu's cheats.
  bool dev = false;
};

class GameApp {
 public:
  /// Gives the application its identity (app/game_identity.h).
  GameApp();
  /// Exit code for bad options.
  static constexpr int kUsageError = 2;
  /// The longest --seconds: a thousand days.
  static constexpr double kMaxSeconds = 86400.0 * 1000.0;

  /// Parses argv; prints help or errors. Returns an exit code when the program should end now.
  std::optional<int> ParseCommandLine(int argc, const char* const* argv);
  /// Runs until quit; returns the process exit code.
  int Run();

  const AppOptions& options() const { return options_; }
  /// Asks the loop to quit at the end of the current frame (signal-safe).
  static void RequestQuit();
  /// SIGINT and SIGTERM ask the loop to quit. Installed first thing, so that a signal during
  /// start-up still ends the run through the quit sequence.
  static void InstallSignalHandlers();

 private:
  AppOptions options_;
  static std::atomic<bool> quitRequested_;
};

}  // namespace app
