// Log: the engine's one log. Every line goes to stderr (with a level prefix), to the log file
// when one is open, and to the single hook; any thread may log. Messages are escaped first
// (LogText): a line is valid UTF-8 and holds no control character.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel {
  Info = 0,       ///< Normal progress worth a line.
  Warning = 1,    ///< Something went wrong and a default stands in.
  Error = 2,      ///< A failure the player or a maintainer should know about.
  Exception = 3,  ///< An exception caught by the engine; the call that threw was ended.
};

/// "Info", "Warning", "Error", "Exception".
std::string_view LogLevelName(LogLevel level);

class Log {
 public:
  using Hook = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Exception(std::string_view message) { Write(LogLevel::Exception, message); }
  static void Write(LogLevel level, std::string_view message);

  /// Replaces the hook (an empty function removes it). The hook is called under the log's lock,
  /// so it must not log itself.
  static void SetHook(Hook hook);

  /// Lines below this level are not written to stderr (the hook and the file still get them).
  static void SetStderrLevel(LogLevel level);

  /// Appends every further line to this file (created when missing); an empty path closes it.
  /// Returns false and keeps logging to stderr when the file cannot be opened or is not a
  /// regular file (a FIFO or a device is never written to).
  static bool SetFile(const std::filesystem::path& path);
};

}  // namespace engine
