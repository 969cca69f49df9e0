// LogCapture: records every log line while it lives, so tests can assert exact lines.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/log/log.h"

namespace testing_support {

struct LogLine {
  engine::LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

class LogCapture {
 public:
  /// Lines below `stderrLevel` are kept off stderr while the capture lives.
  explicit LogCapture(engine::LogLevel stderrLevel = engine::LogLevel::Error);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts(engine::LogLevel level) const;
  /// True when a line of this level is exactly `text`.
  bool Has(engine::LogLevel level, const std::string& text) const;
  /// True when a line of this level contains `part`.
  bool HasPart(engine::LogLevel level, const std::string& part) const;
  size_t Count(engine::LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace testing_support
