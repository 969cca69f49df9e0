// BuiltinProgram: the GL programs the renderer draws with. Materials reach them through their
// shader's name (ProgramForShader); a shader no program stands for draws as Error, in magenta.
#pragma once

#include <string_view>

namespace engine {

enum class BuiltinProgram {
  Lit,    ///< Colour lit by one directional light plus ambient, with fog.
  Unlit,  ///< Colour as it is (alpha blended when transparent), with fog.
  Slice,  ///< Lit, discarding what lies beyond "_Cut" along "_CutDirection" (object space).
  Sky,    ///< Screen-filling gradient: "_Color1" (ground) at the bottom, "_Color2" (sky) on top.
  Particles,       ///< Lit, one instance of a mesh (or a square) per particle.
  UnlitParticles,  ///< The same, colour as it is.
  Error,           ///< Magenta: what a shader that cannot be drawn looks like.
  Count
};

const char* ToString(BuiltinProgram program);

}  // namespace engine
