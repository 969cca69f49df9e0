// Application: what the program knows about itself and its host: identity and version, the
// platform, the system language, the command line, focus and pause state, quit requests and
// opening links. One process-wide instance (Instance) that the engine sets up at start and keeps
// up to date; tests replace it with ResetInstance.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/application/command_line.h"
#include "engine/application/system_language.h"

namespace engine {

/// The product's identity. The engine knows no game: the program gives it (ResetInstance at
/// start); until then every member is empty.
struct ApplicationInfo {
  std::string identifier;
  std::string productName;
  std::string companyName;
  std::string version;
};

class Application {
 public:
  /// Reads the system language from the environment (SystemLanguageFromEnvironment).
  explicit Application(ApplicationInfo info = {});
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// The process-wide instance, created with an empty identity on first use.
  static Application& Instance();
  /// Replaces the instance with a fresh one (the environment read again). References to the old
  /// one dangle, so only tests and the engine's start call it, with nothing else running.
  static void ResetInstance(ApplicationInfo info = {});

  const std::string& Identifier() const { return info_.identifier; }
  const std::string& ProductName() const { return info_.productName; }
  const std::string& CompanyName() const { return info_.companyName; }
  const std::string& Version() const { return info_.version; }
  /// "Linux" (or "OSX", "Windows" where built there).
  const std::string& PlatformName() const { return platformName_; }

  engine::SystemLanguage SystemLanguage() const { return systemLanguage_; }
  void SetSystemLanguage(engine::SystemLanguage language) { systemLanguage_ = language; }

  /// Set by the engine once it has parsed main's arguments.
  const engine::CommandLine& CommandLine() const { return commandLine_; }
  void SetCommandLine(engine::CommandLine commandLine) { commandLine_ = std::move(commandLine); }

  /// Kept by the engine, which also broadcasts the changes; any thread may read them.
  bool IsFocused() const { return focused_.load(); }
  void SetFocused(bool focused) { focused_.store(focused); }
  bool IsPaused() const { return paused_.load(); }
  void SetPaused(bool paused) { paused_.store(paused); }

  /// Asks the engine to quit: sets the flag its loop reads, then, on the first request only,
  /// calls the quit handler on the calling thread. Nothing is torn down here.
  void Quit();
  bool IsQuitRequested() const { return quitRequested_.load(); }
  /// Called by Quit (the engine's loop installs it to wake up); empty for none.
  void SetQuitHandler(std::function<void()> handler);

  /// The program and leading arguments that open a link; the URL is appended as the one last
  /// argument. Default {"xdg-open"}.
  void SetUrlOpener(std::vector<std::string> argvPrefix);
  std::vector<std::string> UrlOpener() const;

  /// Starts the opener with `url` as one argument (no shell, so quotes, `;`, `$()` and the like
  /// are only characters of the URL) and returns without waiting for it. Returns false and logs
  /// an error when the URL is empty, starts with '-' (the opener would read an option) or holds
  /// a NUL byte, or when the opener cannot be started. Any thread may call it.
  bool OpenURL(std::string_view url);

 private:
  ApplicationInfo info_;
  std::string platformName_;
  engine::SystemLanguage systemLanguage_;
  engine::CommandLine commandLine_;
  std::atomic<bool> focused_{true};
  std::atomic<bool> paused_{false};
  std::atomic<bool> quitRequested_{false};

  mutable std::mutex mutex_;  // Guards the two below.
  std::function<void()> quitHandler_;
  std::vector<std::string> urlOpener_{"xdg-open"};
};

}  // namespace engine
