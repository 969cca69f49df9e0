/*
 * Turns shader source into a linked GL program and remembers where its uniforms are. Build
 * compiles both stages, links them and stores the id only once linking has succeeded, so an id of
 * 0 is the one sign of an unusable program. Release drops the id and the cached locations
 * together, because locations belong to one linked program. Rebuilding, move assignment and
 * destruction go through it, and need the owning context current while an id is held.
 */
#include "engine/render/gl_program.h"

#include <utility>

#include "engine/render/gl.h"

namespace engine {
namespace {

GLuint Compile(GLenum stage, std::string_view source, std::string* error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  // The length is passed explicitly because a string_view need not end in a zero byte.
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint size = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
    // A driver may report a log length of 0; one zero byte then still makes c_str() an empty text.
    std::string log(static_cast<size_t>(std::max(size, 1)), '\0');
    glGetShaderInfoLog(shader, size, nullptr, log.data());
    if (error)
      *error =
          std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + log.c_str();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), uniforms_(std::move(other.uniforms_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    Release();
    id_ = std::exchange(other.id_, 0);
    uniforms_ = std::move(other.uniforms_);
  }
  return *this;
}

GlProgram::~GlProgram() {
  Release();
}

void GlProgram::Release() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  uniforms_.clear();
}

bool GlProgram::Build(std::string_view vertexSource, std::string_view fragmentSource,
                      std::string* error) {
  Release();
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only flags it; GL frees it with the program, so from here on
  // glDeleteProgram alone cleans up.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint size = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &size);
    std::string log(static_cast<size_t>(std::max(size, 1)), '\0');
    glGetProgramInfoLog(program, size, nullptr, log.data());
    if (error) *error = std::string("link: ") + log.c_str();
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  return true;
}

void GlProgram::Use() const {
  glUseProgram(id_);
}

int GlProgram::Uniform(const std::string& name) {
  if (!id_) return -1;
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const int location = glGetUniformLocation(id_, name.c_str());
  // A missing name is cached too, as -1, so asking for it again costs no driver call.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace engine
