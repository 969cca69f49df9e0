// UiRenderer: draws canvases (engine/ui) with OpenGL, on top of whatever is drawn already. A
// canvas's graphics are drawn in hierarchy order; neighbours, and later graphics that overlap
// nothing drawn in between, share one draw when they agree on texture, material and mask, so
// the draw count follows the number of distinct textures rather than of graphics. RectMask2D
// clips per fragment (the clip rect travels with the vertices, batches stay whole); Mask draws
// its graphic into the stencil buffer and its descendants only where the stencil holds.
//
// Each graphic's mesh is brought to the screen (its world matrix, the cross-fade tint, the
// canvas groups' alpha, the clip) once and kept until one of those changes; when nothing
// changed in a pass, the last frame's buffers and draws are used again. Needs a current context.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/render_stats.h"

namespace engine {

class PipelineCache;
class TextureCache;

namespace ui {
class Canvas;
}

class UiRenderer {
 public:
  UiRenderer(TextureCache& textures, PipelineCache& pipelines);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws `canvases` (in this order) into the bound framebuffer, whose `width` x `height`
  /// pixels are the canvases' screen. `pass` tells passes apart (overlay, each camera) for
  /// the reuse of the last frame's buffers.
  void Draw(const std::vector<ui::Canvas*>& canvases, int width, int height, uint64_t pass,
            RenderStats& stats);
  /// Forgets what belongs to freed graphics.
  void EvictFreed();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
