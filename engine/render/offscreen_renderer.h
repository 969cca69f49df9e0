// OffscreenRenderer: the renderer on an offscreen context and framebuffer of a fixed size, for
// screenshots without any display (--screenshot) and for the screenshot tests.
#pragma once

#include <memory>
#include <string>

#include "engine/image/image.h"
#include "engine/render/render_stats.h"

namespace engine {

class OffscreenContext;
class RenderTarget;
class SceneRenderer;

class OffscreenRenderer {
 public:
  /// Null with `error` set when no context or framebuffer of that size can be made.
  static std::unique_ptr<OffscreenRenderer> Create(int width, int height, std::string* error);
  ~OffscreenRenderer();

  /// Draws the engine's cameras as they are now.
  void Render();
  /// What the last Render drew, rows from the top.
  Image Capture() const;
  SceneRenderer& renderer() { return *renderer_; }
  const RenderStats& stats() const;
  const std::string& description() const;
  int width() const;
  int height() const;

 private:
  OffscreenRenderer() = default;
  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<SceneRenderer> renderer_;
};

}  // namespace engine
