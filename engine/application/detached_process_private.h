// DetachedProcess: starts a program that runs on its own (a browser opener). The argument vector
// goes to the program as it is, never through a shell, so no argument can inject a command. The
// caller does not wait: a background thread only reaps the child so that it leaves no zombie.
#pragma once

#include <string>
#include <vector>

namespace engine {

class DetachedProcess {
 public:
  /// Starts argv[0] (looked up in PATH when it has no '/') with the arguments argv[1..], stdin
  /// from /dev/null, default signal handling and the caller's environment, stdout and stderr.
  /// Returns an empty text when it started, else what went wrong (no program, an argument
  /// with a NUL byte, an empty vector).
  static std::string Spawn(const std::vector<std::string>& argv);
};

}  // namespace engine
