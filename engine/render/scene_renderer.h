// SceneRenderer: draws the engine's 3D state with OpenGL: every enabled camera by depth, each
// clearing by its clear mode, then the enabled mesh and particle renderers of the loaded scenes
// that its frustum sees, opaque front to back and transparent back to front. It reads the engine's
// data and changes none of it but the Screen it is told about. Needs a current context for its
// whole life.
#pragma once

#include <memory>
#include <string>

#include "engine/render/render_stats.h"

namespace engine {

class TextureCache;

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// "OpenGL <version> (<renderer>)".
  const std::string& description() const;
  /// The size of what is drawn on, in pixels, and its dots per inch (0: unknown).
  void SetScreen(int width, int height, float dpi);
  /// Draws one frame into `framebuffer` (0: the window's), `width` x `height` pixels.
  void Render(unsigned framebuffer, int width, int height);
  const RenderStats& stats() const;
  /// The GPU textures shared by every pass that draws with this renderer's context.
  TextureCache& textures();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
