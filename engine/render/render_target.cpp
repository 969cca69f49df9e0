/*
 * Owns a framebuffer object with a colour and a depth-stencil renderbuffer, and reads the colour
 * back into an Image. The constructor rejects sizes outside the driver's limit before it creates
 * anything. A bad size or an incomplete framebuffer leaves framebuffer_ at 0 and a text in error_,
 * which is the state valid() reports.
 */
#include "engine/render/render_target.h"

#include "engine/render/gl.h"

namespace engine {

RenderTarget::RenderTarget(int width, int height) : width_(width), height_(height) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    error_ = "the size " + std::to_string(width) + "x" + std::to_string(height) +
             " is outside 1.." + std::to_string(maxSize);
    return;
  }
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error_ = "the framebuffer is incomplete (status " + std::to_string(status) + ")";
    // Only the framebuffer goes here; the renderbuffers keep their names and are deleted by the
    // destructor, which tests each name separately.
    glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
  }
  // Creating a target leaves framebuffer 0 bound, so draws go into it only after Bind or an
  // explicit bind of its framebuffer.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RenderTarget::~RenderTarget() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

Image RenderTarget::ReadPixels() const {
  Image image(width_, height_);
  if (!valid()) return image;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  // GL delivers the bottom row first, while the image is to start with the top one.
  image.FlipRows();
  return image;
}

}  // namespace engine
