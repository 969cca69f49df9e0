/*
 * Brings up an OpenGL 3.3 core context through EGL without any window or surface. Create goes
 * through display, initialisation, API, config, context and make-current in that order, each step
 * resting on the one before, and the first required step that fails returns null with a text in
 * error. With no surface there is no default framebuffer to draw into, so callers need a
 * framebuffer object of their own.
 */
#include "engine/render/offscreen_context.h"

#include <epoxy/egl.h>

#include "engine/render/gl.h"

namespace engine {
namespace {

std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", eglGetError());
  return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(std::string* error) {
  auto fail = [&](std::string text) {
    if (error) *error = std::move(text);
    return nullptr;
  };
  // Asked without a display, EGL lists its client extensions, or returns null where it does not
  // support that question.
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!extensions || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    return fail("EGL has no surfaceless platform (is Mesa's EGL installed?)");
  EGLDisplay display =
      eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return fail(EglError("eglGetPlatformDisplay"));
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return fail(EglError("eglInitialize"));
  // EGL's default API is OpenGL ES, so the desktop API has to be bound before eglCreateContext.
  if (!eglBindAPI(EGL_OPENGL_API)) return fail(EglError("eglBindAPI"));
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // The result is not tested: configs stays 0 when nothing matches, and that count chooses the
  // config below.
  eglChooseConfig(display, configAttributes, &config, 1, &configs);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                      3,
                                      EGL_CONTEXT_MINOR_VERSION,
                                      3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  // Without a config Mesa still gives a context that draws into framebuffer objects.
  EGLContext context = eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR,
                                        EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) return fail(EglError("eglCreateContext (OpenGL 3.3)"));
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(display, context);
    return fail(EglError("eglMakeCurrent"));
  }
  std::unique_ptr<OffscreenContext> result(new OffscreenContext());
  result->display_ = display;
  result->context_ = context;
  // glGetString answers only with a current context, so the description is made after
  // eglMakeCurrent.
  result->description_ = std::string("OpenGL ") +
                         reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " (" +
                         reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ")";
  return result;
}

OffscreenContext::~OffscreenContext() {
  // Destroying a context that is still current only defers its end, so it is released from this
  // thread first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  // No eglTerminate: it unloads Mesa's driver, which loses memory the driver still points at
  // (leak checkers report it) and makes the next context load the driver all over again.
}

}  // namespace engine
