// ChildProcess: a program a test starts, with its stdout on a pipe the test reads line by line
// and its stderr appended to a file. A child still running when this goes is killed and reaped,
// so that no test leaves one behind.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  /// Starts `program` with `args` (argv[0] is the program); Started() tells whether it ran.
  /// With an empty `stderrFile`, stderr joins stdout on the pipe. `env` ("NAME=value" each)
  /// replaces the environment when given.
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& stderrFile,
               const std::vector<std::string>* env = nullptr);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  /// The next line of its stdout, without the newline; nothing at the end of its output, or
  /// when none came within `timeoutMs` (a guard against a hung child, not a measurement).
  std::optional<std::string> ReadLine(int timeoutMs);
  /// Sends `signal` and reaps the child; returns the wait status.
  int Kill(int signal);
  /// Waits for the child to end; returns the wait status.
  int Wait();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  std::string pending_;
};

}  // namespace testing_support
