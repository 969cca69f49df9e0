#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "engine/application/detached_process_private.h"

extern char** environ;

namespace engine {
namespace {

// Owns the spawn attribute objects so that every exit path destroys them.
class SpawnSetup {
 public:
  SpawnSetup() {
    attrOk_ = ::posix_spawnattr_init(&attr_) == 0;
    actionsOk_ = ::posix_spawn_file_actions_init(&actions_) == 0;
  }
  ~SpawnSetup() {
    if (attrOk_) ::posix_spawnattr_destroy(&attr_);
    if (actionsOk_) ::posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // The engine's threads may block signals or ignore SIGPIPE; the child must not inherit that.
  int Configure() {
    if (!attrOk_ || !actionsOk_) return ENOMEM;
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    if (int e = ::posix_spawnattr_setsigmask(&attr_, &none)) return e;
    if (int e = ::posix_spawnattr_setsigdefault(&attr_, &defaults)) return e;
    const short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (int e = ::posix_spawnattr_setflags(&attr_, flags)) return e;
    return ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }

  const posix_spawnattr_t* Attributes() const { return &attr_; }
  const posix_spawn_file_actions_t* Actions() const { return &actions_; }

 private:
  posix_spawnattr_t attr_{};
  posix_spawn_file_actions_t actions_{};
  bool attrOk_ = false;
  bool actionsOk_ = false;
};

std::string ErrorText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

void Reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::string DetachedProcess::Spawn(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return "no program given";
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (const std::string& argument : argv) {
    // The kernel would cut the argument at the NUL and pass something else than was asked.
    if (argument.find('\0') != std::string::npos) return "an argument contains a NUL byte";
    pointers.push_back(const_cast<char*>(argument.c_str()));
  }
  pointers.push_back(nullptr);

  SpawnSetup setup;
  if (const int error = setup.Configure())
    return "could not prepare to start " + argv[0] + ": " + ErrorText(error);
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, argv[0].c_str(), setup.Actions(), setup.Attributes(),
                                   pointers.data(), environ);
  if (error != 0) return "could not start " + argv[0] + ": " + ErrorText(error);

  try {
    std::thread(Reap, pid).detach();
  } catch (const std::system_error&) {
    // No thread to spare: reap here rather than leave a zombie; the opener is quick.
    Reap(pid);
  }
  return {};
}

}  // namespace engine
