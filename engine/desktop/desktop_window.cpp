#include "engine/desktop/desktop_window.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/desktop/display_connection_private.h"
#include "engine/desktop/sdl_event_mapper.h"
#include "engine/graphics/screen.h"
#include "engine/log/log.h"
#include "engine/render/scene_renderer.h"

namespace engine {
namespace {

SDL_Window* AsWindow(void* w) {
  return static_cast<SDL_Window*>(w);
}

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

bool DesktopWindow::DisplayAvailable() {
  return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

DesktopWindow::DesktopWindow(Engine& engine, std::function<void()> quit)
    : engine_(engine), quit_(quit), mapper_(std::make_unique<SdlEventMapper>(engine, quit)) {}

std::unique_ptr<DesktopWindow> DesktopWindow::Open(Engine& engine, const Options& options,
                                                   std::function<void()> quit, std::string* error) {
  auto fail = [&](std::string text) {
    if (error) *error = text + ": " + SDL_GetError();
    return nullptr;
  };
  // Touches come as touches and the mouse as the mouse, never one disguised as the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL cannot start its video");
  // Held to the end of the process (never unloaded): unloading the GL driver loses memory the
  // driver still points at, and a later window would load it all over again.
  static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
  if (!glLoaded) return fail("SDL cannot load OpenGL");
  std::unique_ptr<DesktopWindow> result(new DesktopWindow(engine, std::move(quit)));
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // UI masks draw their shapes into the stencil.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  result->window_ = SDL_CreateWindow(
      options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
      options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!result->window_) return fail("SDL cannot open a window");
  WatchDisplayConnection(AsWindow(result->window_));
  result->context_ = SDL_GL_CreateContext(AsWindow(result->window_));
  if (!result->context_) return fail("SDL cannot make an OpenGL 3.3 core context");
  result->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  result->renderer_ = std::make_unique<SceneRenderer>();
  result->description_ = result->renderer_->description();
  result->mapper_->SetResizeHandler([w = result.get()] { w->UpdateGeometry(); });
  result->UpdateGeometry();
  return result;
}

DesktopWindow::~DesktopWindow() {
  // Without the display, the context and the window are gone with it; the process ends next.
  if (DisplayConnectionLost()) {
    renderer_.reset();
    return;
  }
  renderer_.reset();  // its GL objects go while the context is still there
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(AsWindow(window_));
  // SDL's video stays up for the same reason the GL library stays loaded (see Open).
}

int DesktopWindow::pixelWidth() const {
  return mapper_->geometry().pixelWidth;
}

int DesktopWindow::pixelHeight() const {
  return mapper_->geometry().pixelHeight;
}

void DesktopWindow::UpdateGeometry() {
  SdlEventMapper::Geometry g;
  SDL_GetWindowSize(AsWindow(window_), &g.windowWidth, &g.windowHeight);
  SDL_GL_GetDrawableSize(AsWindow(window_), &g.pixelWidth, &g.pixelHeight);
  mapper_->SetGeometry(g);
  float dpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(AsWindow(window_));
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0.0f;
  renderer_->SetScreen(mapper_->geometry().pixelWidth, mapper_->geometry().pixelHeight, dpi);
  // A desktop window has no notch: all of it is safe and nothing is cut out (less what the
  // app's safe-area insets simulate, which follow the size).
  Screen::ResetSafeArea();
  Screen::ResetCutouts();
}

void DesktopWindow::PumpEvents() {
  struct Poll {
    SDL_Event event;
    int got = 0;
  } poll;
  const auto pollOne = [](void* p) {
    auto* state = static_cast<Poll*>(p);
    state->got = SDL_PollEvent(&state->event);
  };
  while (CallDisplay(pollOne, &poll) && poll.got)
    mapper_->Handle(poll.event);
  if (DisplayConnectionLost() && !lostReported_) {
    lostReported_ = true;
    Log::Warning("The connection to the display was lost; quitting.");
    if (quit_) quit_();
  }
}

bool DesktopWindow::displayLost() const {
  return DisplayConnectionLost();
}

void DesktopWindow::Present() {
  if (!ConfirmDisplay()) return;
  renderer_->Render(0, pixelWidth(), pixelHeight());
  CallDisplay([](void* window) { SDL_GL_SwapWindow(AsWindow(window)); }, window_);
}

}  // namespace engine
