// GameApp: the executable's life: parse the command line, open the data directory and the log
// file, boot the engine on the content, load the first scene of the build list, run frames in
// real time at 60 a second, and on --seconds, SIGINT or SIGTERM run the quit sequence so that
// preferences (and later saves) are written before the process ends.
#pragma once

#include <atomic>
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
  double framesPerSecond = 60.0;
};

class GameApp {
 public:
  /// Exit code for bad options.
  static constexpr int kUsageError = 2;

  /// Parses argv; prints help or errors. Returns an exit code when the program should end now.
  std::optional<int> ParseCommandLine(int argc, const char* const* argv);
  /// Runs until quit; returns the process exit code.
  int Run();

  const AppOptions& options() const { return options_; }
  /// Asks the loop to quit at the end of the current frame (signal-safe).
  static void RequestQuit();

 private:
  AppOptions options_;
  static std::atomic<bool> quitRequested_;
};

}  // namespace app
