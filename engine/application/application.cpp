/*
 * Keeps the one Application in a slot with its own mutex, and carries out quit requests and link
 * opening. Instance fills the slot on first use and ResetInstance replaces its content. The quit
 * handler and the URL opener are guarded by the object's mutex_ instead; Quit and OpenURL copy
 * them under that lock and act once it is released.
 */
#include "engine/application/application.h"

#include <memory>

#include "engine/application/detached_process_private.h"
#include "engine/log/log.h"

namespace engine {
namespace {

std::string HostPlatformName() {
#if defined(__linux__)
  return "Linux";
#elif defined(__APPLE__)
  return "OSX";
#elif defined(_WIN32)
  return "Windows";
#else
  return "Unknown";
#endif
}

std::unique_ptr<Application>& InstanceSlot() {
  static std::unique_ptr<Application> instance;
  return instance;
}

std::mutex& InstanceMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

Application::Application(ApplicationInfo info)
    : info_(std::move(info)),
      platformName_(HostPlatformName()),
      systemLanguage_(SystemLanguageFromEnvironment()) {}

Application& Application::Instance() {
  std::lock_guard lock(InstanceMutex());
  std::unique_ptr<Application>& slot = InstanceSlot();
  if (!slot) slot = std::make_unique<Application>();
  return *slot;
}

void Application::ResetInstance(ApplicationInfo info) {
  std::lock_guard lock(InstanceMutex());
  InstanceSlot() = std::make_unique<Application>(std::move(info));
}

void Application::Quit() {
  // exchange returns the old flag, so of several threads calling at once only one goes on to the
  // handler. A handler set after that is not called.
  if (quitRequested_.exchange(true)) return;
  std::function<void()> handler;
  {
    std::lock_guard lock(mutex_);
    // Calling a copy outside the lock lets the handler use SetQuitHandler or UrlOpener; std::mutex
    // is not recursive, so under the lock that would deadlock.
    handler = quitHandler_;
  }
  if (handler) handler();
}

void Application::SetQuitHandler(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  quitHandler_ = std::move(handler);
}

void Application::SetUrlOpener(std::vector<std::string> argvPrefix) {
  std::lock_guard lock(mutex_);
  urlOpener_ = std::move(argvPrefix);
}

std::vector<std::string> Application::UrlOpener() const {
  std::lock_guard lock(mutex_);
  return urlOpener_;
}

bool Application::OpenURL(std::string_view url) {
  if (url.empty()) {
    Log::Error("OpenURL: the URL is empty");
    return false;
  }
  if (url.front() == '-') {
    Log::Error(
        "OpenURL: refusing a URL that starts with '-'; the opener would take it as an option");
    return false;
  }
  std::vector<std::string> argv = UrlOpener();
  // Without an opener the URL would be run as the program.
  if (argv.empty()) {
    Log::Error("OpenURL: no URL opener is set");
    return false;
  }
  argv.emplace_back(url);
  // The URL itself stays out of the log: links may carry tokens.
  if (const std::string error = DetachedProcess::Spawn(argv); !error.empty()) {
    Log::Error("OpenURL: " + error);
    return false;
  }
  return true;
}

}  // namespace engine
