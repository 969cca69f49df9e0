#include "sdk/tools/log.h"

namespace Tolvenex {
namespace {

/// Bytes of the first `count` code points of UTF-8 `text` (all of it when shorter).
size_t PrefixBytes(std::string_view text, size_t count) {
  size_t bytes = 0;
  for (size_t points = 0; bytes < text.size() && points < count; ++points) {
    ++bytes;
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
      ++bytes;
  }
  return bytes;
}

}  // namespace

LogType LogTypeOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Info:
      return LogType::Log;
    case engine::LogLevel::Warning:
      return LogType::Warning;
    case engine::LogLevel::Error:
      return LogType::Error;
    case engine::LogLevel::Exception:
      return LogType::Exception;
  }
  return LogType::Log;
}

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

std::string Log::GetTruncatedMessage() const {
  return message.substr(0, PrefixBytes(message, MaxMessageLength));
}

}  // namespace Tolvenex
