// RenderTarget: an offscreen framebuffer (8-bit RGBA colour, 24-bit depth) of a fixed size, for
// screenshots; ReadPixels gives what was drawn with rows from the top, as a PNG holds them.
#pragma once

#include <string>

#include "engine/image/image.h"

namespace engine {

class RenderTarget {
 public:
  /// Needs a current context; check valid() (error() says why not).
  RenderTarget(int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  bool valid() const { return framebuffer_ != 0; }
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }
  unsigned framebuffer() const { return framebuffer_; }
  /// Draws go here from now on.
  void Bind() const;
  Image ReadPixels() const;

 private:
  int width_ = 0, height_ = 0;
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
  std::string error_;
};

}  // namespace engine
