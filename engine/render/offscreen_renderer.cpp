/*
 * Chains a context, a render target and a scene renderer into one object that draws without a
 * window. Create makes them in that order, because the target and the renderer already call GL in
 * their constructors, and gives up when the context or the framebuffer fails. Render draws into
 * the target's framebuffer, and Capture reads that same framebuffer back.
 */
#include "engine/render/offscreen_renderer.h"

#include "engine/render/gl.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"

namespace engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height,
                                                             std::string* error) {
  std::unique_ptr<OffscreenRenderer> result(new OffscreenRenderer());
  result->context_ = OffscreenContext::Create(error);
  if (!result->context_) return nullptr;
  result->target_ = std::make_unique<RenderTarget>(width, height);
  if (!result->target_->valid()) {
    if (error) *error = "no offscreen framebuffer: " + result->target_->error();
    return nullptr;
  }
  result->renderer_ = std::make_unique<SceneRenderer>();
  // A dpi of 0 makes SetScreen leave the current dpi alone.
  result->renderer_->SetScreen(width, height, 0.0f);
  return result;
}

OffscreenRenderer::~OffscreenRenderer() {
  // GL objects go before their context.
  renderer_.reset();
  target_.reset();
}

void OffscreenRenderer::Render() {
  renderer_->Render(target_->framebuffer(), target_->width(), target_->height());
  // Blocks until GL has carried out the drawing, so the time this call takes includes it.
  glFinish();
}

Image OffscreenRenderer::Capture() const {
  return target_->ReadPixels();
}

const RenderStats& OffscreenRenderer::stats() const {
  return renderer_->stats();
}

const std::string& OffscreenRenderer::description() const {
  return context_->description();
}

int OffscreenRenderer::width() const {
  return target_->width();
}

int OffscreenRenderer::height() const {
  return target_->height();
}

}  // namespace engine
