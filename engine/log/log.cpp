#include "engine/log/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/log/log_listeners.h"
#include "engine/log/log_text.h"

namespace engine {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

struct LogState {
  std::mutex mutex;
  Log::Hook hook;
  std::vector<std::pair<uint64_t, Log::Hook>> listeners;
  uint64_t lastListener = 0;
  LogLevel stderrLevel = LogLevel::Info;
  std::unique_ptr<std::FILE, FileCloser> file;
};

// Built on the first call, so logging also works while other static objects are being constructed.
LogState& State() {
  // Never destroyed: threads and static destructors may still log during exit.
  static auto* state = new LogState();
  return *state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "Info";
    case LogLevel::Warning:
      return "Warning";
    case LogLevel::Error:
      return "Error";
    case LogLevel::Exception:
      return "Exception";
  }
  // Reached only by a value outside the enum.
  return "Info";
}

void Log::Write(LogLevel level, std::string_view raw) {
  // Escaped before the lock: the log stays valid UTF-8, one line per message.
  const std::string line = LogText(raw);
  const std::string_view message = line;
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  const std::string_view name = LogLevelName(level);
  if (level >= s.stderrLevel) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
  }
  if (s.file) {
    std::fprintf(s.file.get(), "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
    std::fflush(s.file.get());
  }
  if (s.hook) s.hook(level, message);
  for (const auto& [id, listener] : s.listeners)
    listener(level, message);
}

uint64_t LogListeners::Add(Log::Hook listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.emplace_back(++s.lastListener, std::move(listener));
  return s.lastListener;
}

void LogListeners::Remove(uint64_t id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetHook(Hook hook) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.hook = std::move(hook);
}

void Log::SetStderrLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = level;
}

bool Log::SetFile(const std::filesystem::path& path) {
  LogState& s = State();
  std::unique_ptr<std::FILE, FileCloser> file;
  if (!path.empty()) {
    // Non-blocking, then checked: a FIFO in its place would hold the start until a reader came.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, O_APPEND) != 0) {
      ::close(fd);
      return false;
    }
    file.reset(::fdopen(fd, "a"));
    if (!file) {
      ::close(fd);
      return false;
    }
  }
  std::lock_guard lock(s.mutex);
  s.file = std::move(file);
  return true;
}

}  // namespace engine
