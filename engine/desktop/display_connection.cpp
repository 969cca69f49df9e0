#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <atomic>
#include <csetjmp>

#include "engine/desktop/display_connection_private.h"

namespace engine {
namespace {

std::atomic<bool> connectionLost{false};
// The watched window's connection, for the round trip before each frame's drawing.
Display* watched = nullptr;

// Where a display call that meets the broken connection resumes. Returning into Xlib is not
// safe: Mesa's software swap goes on with images the dead connection never gave and crashes.
thread_local std::jmp_buf* resumeAt = nullptr;

// Xlib's default prints "XIO: fatal IO error" as if the game had crashed; the window logs it.
int QuietIOError(Display*) {
  return 0;
}

// Runs in place of Xlib's exit(1): leaves the failed call through the armed jump when there is
// one (only C frames of SDL, Mesa and Xlib lie between), else lets Xlib return.
void OnConnectionLost(Display*, void*) {
  connectionLost.store(true);
  if (std::jmp_buf* resume = resumeAt) {
    resumeAt = nullptr;
    std::longjmp(*resume, 1);
  }
}

}  // namespace

void WatchDisplayConnection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorHandler(QuietIOError);
  XSetIOErrorExitHandler(info.info.x11.display, OnConnectionLost, nullptr);
  watched = info.info.x11.display;
}

bool DisplayConnectionLost() {
  return connectionLost.load();
}

bool CallDisplay(void (*call)(void*), void* data) {
  if (connectionLost.load()) return false;
  std::jmp_buf resume;
  if (setjmp(resume) != 0) return false;
  resumeAt = &resume;
  call(data);
  resumeAt = nullptr;
  return true;
}

bool ConfirmDisplay() {
  if (!watched) return !connectionLost.load();
  return CallDisplay([](void*) { XSync(watched, False); }, nullptr);
}

}  // namespace engine
