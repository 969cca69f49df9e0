// RenderStats: what the last frame cost the renderer, for benchmarks and the log.
#pragma once

#include <cstdint>

namespace engine {

struct RenderStats {
  int32_t cameras = 0;
  int32_t drawCalls = 0;        ///< Every glDraw* call, the sky and clears not counted.
  int32_t renderers = 0;        ///< Renderers drawn (after culling), over all cameras.
  int32_t culled = 0;           ///< Renderers left out because they were outside a camera's view.
  int64_t instances = 0;        ///< Mesh instances and particles drawn.
  int32_t particleSystems = 0;  ///< Particle systems drawn (one draw each), over all cameras.
  int32_t meshUploads = 0;
  int32_t textureUploads = 0;
  int32_t uiGraphics = 0;          ///< UI graphics drawn, over all canvases.
  int32_t uiBatches = 0;           ///< What they were merged into (one draw each).
  int32_t uiDrawCalls = 0;         ///< Of drawCalls, those of the UI.
  int32_t uiGraphicsPrepared = 0;  ///< Graphics whose screen mesh was made again this frame.
  int32_t uiUploads = 0;           ///< UI vertex buffers uploaded whole (0 when nothing changed).
  int32_t uiPartialUploads = 0;    ///< Graphics whose vertices alone were written again.
};

}  // namespace engine
