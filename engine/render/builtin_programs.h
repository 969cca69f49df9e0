// BuiltinPrograms: every BuiltinProgram compiled once for a context. Vertex inputs share one
// layout: 0 position, 1 normal, 2 colour, 3 uv; per instance 4..7 the model matrix and 8 the
// tint for meshes, or 4 centre, 5 size, 7 colour for particles (6, their rotation, is one
// constant for a whole system).
// A program that fails to build is logged once and drawn as Error instead.
#pragma once

#include <array>
#include <string>

#include "engine/render/builtin_program.h"
#include "engine/render/gl_program.h"

namespace engine {

class BuiltinPrograms {
 public:
  /// Builds them all; needs a current context.
  BuiltinPrograms();

  /// The program to draw `program` with: itself when it built, else the error program.
  GlProgram& Get(BuiltinProgram program);
  bool Built(BuiltinProgram program) const;
  /// Why a program did not build (empty when it did).
  const std::string& BuildError(BuiltinProgram program) const;

 private:
  std::array<GlProgram, static_cast<size_t>(BuiltinProgram::Count)> programs_;
  std::array<std::string, static_cast<size_t>(BuiltinProgram::Count)> errors_;
};

}  // namespace engine
