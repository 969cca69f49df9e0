#include "tests/support/log_capture.h"

#include <algorithm>

namespace testing_support {

LogCapture::LogCapture(engine::LogLevel stderrLevel) {
  engine::Log::SetStderrLevel(stderrLevel);
  engine::Log::SetHook([this](engine::LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  engine::Log::SetHook({});
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::Texts(engine::LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool LogCapture::Has(engine::LogLevel level, const std::string& text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}

bool LogCapture::HasPart(engine::LogLevel level, const std::string& part) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(part) != std::string::npos;
  });
}

size_t LogCapture::Count(engine::LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                           [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace testing_support
