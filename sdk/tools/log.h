// Log: one entry of the on-screen console, with how often it came in a row. Two entries are the
// same when message, stack trace and type are; the count is not compared.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log/log.h"

namespace Tolvenex {

/// The kinds of log line the console tells apart, with their stored values.
enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// The console's kind of an engine log line.
LogType LogTypeOf(engine::LogLevel level);
/// "Error", "Assert", "Warning", "Log", "Exception".
std::string_view LogTypeName(LogType type);

struct Log {
  /// Messages longer than this are shown cut to it.
  static constexpr int32_t MaxMessageLength = 16382;

  int32_t count = 1;
  std::string message;
  std::string stackTrace;
  LogType type = LogType::Log;

  /// The message cut to its first MaxMessageLength characters (code points, so that the cut
  /// never splits one).
  std::string GetTruncatedMessage() const;

  bool Equals(const Log& other) const {
    return message == other.message && stackTrace == other.stackTrace && type == other.type;
  }
};

}  // namespace Tolvenex
