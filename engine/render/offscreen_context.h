// OffscreenContext: an OpenGL 3.3 core context with no window and no display, through EGL's
// surfaceless platform (Mesa draws it in software where there is no GPU). Screenshots and the
// screenshot tests draw through it into a RenderTarget. Made only when asked: the headless game
// never loads EGL or GL.
#pragma once

#include <memory>
#include <string>

namespace engine {

class OffscreenContext {
 public:
  /// The context, current on this thread; null with `error` set when none can be made.
  static std::unique_ptr<OffscreenContext> Create(std::string* error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  /// "OpenGL <version> (<renderer>)", for the log.
  const std::string& description() const { return description_; }

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  std::string description_;
};

}  // namespace engine
