// SceneRenderer: draws the engine's 3D state and its canvases with OpenGL. Each frame it builds
// a RenderList (what every enabled camera sees of the enabled renderers, sorted and merged into
// instanced draws, without GL), then submits it: every camera by depth in its rect, cleared by
// its clear mode, its draws through one whole pipeline state per pass (the sky after the
// opaque draws), then the canvases. It only reads the world (the canvases were brought up to
// date by the engine's step); it sets the Screen it is told about and nothing else. Needs a
// current context for its whole life.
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
