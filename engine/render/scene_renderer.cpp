#include "engine/render/scene_renderer.h"

#include "engine/render/builtin_programs.h"
#include "engine/render/gl.h"
#include "engine/render/gl_check.h"

namespace engine {

struct SceneRenderer::Impl {
  std::string description;
  BuiltinPrograms programs;
  RenderStats stats;
  GLuint emptyVao = 0;  // core profile draws need a vertex array, even with no attributes
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {
  impl_->description = std::string("OpenGL ") +
                       reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " (" +
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ")";
  glGenVertexArrays(1, &impl_->emptyVao);
  CheckGl("creating the renderer");
}

SceneRenderer::~SceneRenderer() {
  glDeleteVertexArrays(1, &impl_->emptyVao);
}

const std::string& SceneRenderer::description() const {
  return impl_->description;
}

void SceneRenderer::SetScreen(int, int, float) {}

void SceneRenderer::Render(unsigned framebuffer, int width, int height) {
  impl_->stats = {};
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  CheckGl("drawing the frame");
}

const RenderStats& SceneRenderer::stats() const {
  return impl_->stats;
}

}  // namespace engine
