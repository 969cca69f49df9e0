// DesktopWindow: the game's window on a desktop: SDL2 with an OpenGL 3.3 core context (vsync
// on, resizable, high-DPI aware). Each frame the app pumps its events into the engine (see
// SdlEventMapper) before the engine steps, and presents after: the renderer draws the engine's
// cameras and the frame is swapped in. Only made when a display is there; the headless game
// never creates one.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;
class SceneRenderer;
class SdlEventMapper;

class DesktopWindow {
 public:
  struct Options {
    std::string title = "Idle Tower";
    int width = 540;  ///< In the desktop's units; the drawable may hold more pixels.
    int height = 960;
    bool vsync = true;
  };

  /// Whether the environment names a display (X11 or Wayland) to open a window on.
  static bool DisplayAvailable();
  /// The window, its context current; null with `error` set when no window or context can be
  /// made. `quit` runs when the player closes the window or the display goes away.
  static std::unique_ptr<DesktopWindow> Open(Engine& engine, const Options& options,
                                             std::function<void()> quit, std::string* error);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  /// Hands every pending window and input event to the engine.
  void PumpEvents();
  /// Draws the engine's cameras and shows the frame.
  void Present();
  /// True once the connection to the display broke (the X server went away): pumping then
  /// asks the game to quit, and nothing is drawn or sent to the display any more.
  bool displayLost() const;
  /// True when presenting waits for the display (vsync), so the loop need not sleep.
  bool pacesFrames() const { return vsync_; }
  /// "OpenGL <version> (<renderer>)", for the log.
  const std::string& description() const { return description_; }
  int pixelWidth() const;
  int pixelHeight() const;

 private:
  DesktopWindow(Engine& engine, std::function<void()> quit);
  void UpdateGeometry();

  Engine& engine_;
  void* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  bool lostReported_ = false;
  std::string description_;
  std::function<void()> quit_;
  std::unique_ptr<SdlEventMapper> mapper_;
  std::unique_ptr<SceneRenderer> renderer_;
};

}  // namespace engine
