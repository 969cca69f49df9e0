#include "engine/render/gl_check.h"

#ifndef NDEBUG
#include <string>

#include "engine/log/log.h"
#include "engine/render/gl.h"

namespace engine {

void CheckGl(const char* where) {
  // A lost context keeps answering errors; stop after a few rather than loop forever.
  for (int i = 0; i < 8; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    Log::Error(std::string("OpenGL error 0x") +
               [&] {
                 char hex[16];
                 std::snprintf(hex, sizeof hex, "%04x", error);
                 return std::string(hex);
               }() +
               " after " + where + ".");
  }
}

}  // namespace engine
#endif
