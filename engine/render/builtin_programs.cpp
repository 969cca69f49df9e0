/*
 * Holds the GLSL text of the built-in programs, builds them in the constructor and hands them out
 * by BuiltinProgram, whose value indexes both the programs and their error texts. The fragment
 * shaders for geometry are joined from a common head, optional fog and light functions and a main
 * of their own. Meshes and particles share them, so both vertex shaders must write the same
 * outputs. A failed build is logged and its text kept, and Get then answers with the Error
 * program.
 */
#include "engine/render/builtin_programs.h"

#include "engine/log/log.h"

namespace engine {
namespace {

// Linear fog by depth along the view axis, shared by every program that draws geometry.
constexpr const char* kFog = R"(
uniform int uFogEnabled;
uniform vec4 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
vec3 ApplyFog(vec3 color, float depth) {
  if (uFogEnabled == 0) return color;
  float range = max(uFogEnd - uFogStart, 1e-5);
  float keep = clamp((uFogEnd - depth) / range, 0.0, 1.0);
  return mix(uFogColor.rgb, color, keep);
}
)";

// The normal is normalised here because interpolation and model scale change its length. A surface
// facing away from the light keeps only the ambient part; one tilted 60 degrees from it gets half
// the light's colour.
constexpr const char* kLight = R"(
uniform vec3 uLightDirection;  // towards the light, world space, normalised
uniform vec4 uLightColor;
uniform vec4 uAmbient;
vec3 Light(vec3 color, vec3 normal) {
  float diffuse = max(dot(normalize(normal), uLightDirection), 0.0);
  return color * (uAmbient.rgb + uLightColor.rgb * diffuse);
}
)";

// A mat4 attribute takes four locations, so aModel fills 4 to 7 and aTint starts at 8. vObject
// stays untransformed for the slice test. View space looks along negative z, so vDepth is negated
// to give fog a positive distance.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uMainTexST;  // scale xy, offset zw
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec3 vObject;
out float vDepth;
void main() {
  vec4 view = uView * (aModel * vec4(aPosition, 1.0));
  gl_Position = uProjection * view;
  vNormal = mat3(aModel) * aNormal;
  vColor = aColor * aTint;
  vUV = aUV * uMainTexST.xy + uMainTexST.zw;
  vObject = aPosition;
  vDepth = -view.z;
}
)";

// The #version directive must come before any other GLSL code, so this head is always the first
// piece joined. Its inputs match the vertex outputs by name and type.
constexpr const char* kFragmentHead = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec3 vObject;
in float vDepth;
uniform sampler2D uMainTex;  // unit 0
out vec4 fragColor;
vec4 Base() { return vColor * texture(uMainTex, vUV); }
)";

// The head is made a std::string first because two char pointers cannot be added. The fog and
// light functions must stand before the main that calls them.
std::string LitFragment() {
  return std::string(kFragmentHead) + kFog + kLight + R"(
void main() {
  vec4 base = Base();
  fragColor = vec4(ApplyFog(Light(base.rgb, vNormal), vDepth), base.a);
}
)";
}

std::string UnlitFragment() {
  return std::string(kFragmentHead) + kFog + R"(
void main() {
  vec4 base = Base();
  fragColor = vec4(ApplyFog(base.rgb, vDepth), base.a);
}
)";
}

// With direction (0, 1, 0) and a cut of 0.5, a fragment at object height 0.7 is discarded and one
// at exactly 0.5 stays. The direction's length counts: at length 2 the same cut falls at height
// 0.25.
std::string SliceFragment() {
  return std::string(kFragmentHead) + kFog + kLight + R"(
uniform float uCut;
uniform vec3 uCutDirection;
void main() {
  if (dot(vObject, uCutDirection) > uCut) discard;
  vec4 base = Base();
  fragColor = vec4(ApplyFog(Light(base.rgb, vNormal), vDepth), base.a);
}
)";
}

std::string ErrorFragment() {
  return std::string(kFragmentHead) + R"(
void main() {
  fragColor = vec4(1.0, 0.0, 1.0, 1.0);
}
)";
}

// One triangle that covers the viewport; uv.y runs 0 at the bottom to 1 at the top.
constexpr const char* kSkyVertex = R"(#version 330 core
out float vHeight;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vHeight = corner.y;
  gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// vHeight reaches 2 at the triangle's top corner, which lies off screen; the visible part runs
// from 0 to 1, and halfway up both colours weigh the same.
constexpr const char* kSkyFragment = R"(#version 330 core
in float vHeight;
uniform vec4 uColor1;
uniform vec4 uColor2;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uColor1.rgb, uColor2.rgb, clamp(vHeight, 0.0, 1.0)), 1.0);
}
)";

// Each vertex is scaled, rotated, moved to the particle's centre and only then transformed by
// uModel; another order would also rotate or scale the centre. Rotate expects a unit quaternion
// with its scalar in w: (0, 0, 0.707, 0.707) turns (1, 0, 0) into (0, 1, 0).
constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aVertexColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in vec3 aCenter;
layout(location = 5) in vec3 aSize;
layout(location = 6) in vec4 aRotation;
layout(location = 7) in vec4 aColor;
uniform mat4 uModel;
uniform vec4 uTint;
uniform int uSolidTint;  // 1: every box in uTint alone (the magenta fallback)
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uMainTexST;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec3 vObject;
out float vDepth;
vec3 Rotate(vec4 q, vec3 v) {
  return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v);
}
void main() {
  vec3 local = aCenter + Rotate(aRotation, aPosition * aSize);
  vec4 view = uView * (uModel * vec4(local, 1.0));
  gl_Position = uProjection * view;
  vNormal = mat3(uModel) * Rotate(aRotation, aNormal);
  vColor = uSolidTint != 0 ? uTint : aVertexColor * aColor * uTint;
  vUV = aUV * uMainTexST.xy + uMainTexST.zw;
  vObject = local;
  vDepth = -view.z;
}
)";

}  // namespace

// Without a default case, compilers can warn when a new enumerator is left out. Count and values
// outside the enum give "?".
const char* ToString(BuiltinProgram program) {
  switch (program) {
    case BuiltinProgram::Lit:
      return "Lit";
    case BuiltinProgram::Unlit:
      return "Unlit";
    case BuiltinProgram::Slice:
      return "Slice";
    case BuiltinProgram::Sky:
      return "Sky";
    case BuiltinProgram::Particles:
      return "Particles";
    case BuiltinProgram::UnlitParticles:
      return "UnlitParticles";
    case BuiltinProgram::Error:
      return "Error";
    case BuiltinProgram::Count:
      break;
  }
  return "?";
}

BuiltinPrograms::BuiltinPrograms() {
  // A failure does not stop the constructor, so the remaining programs are still built.
  auto build = [&](BuiltinProgram which, const std::string& vertex, const std::string& fragment) {
    const auto i = static_cast<size_t>(which);
    if (!programs_[i].Build(vertex, fragment, &errors_[i]))
      Log::Error(std::string("The built-in program \"") + ToString(which) +
                 "\" did not build; it draws in magenta: " + errors_[i]);
  };
  build(BuiltinProgram::Lit, kMeshVertex, LitFragment());
  build(BuiltinProgram::Unlit, kMeshVertex, UnlitFragment());
  build(BuiltinProgram::Slice, kMeshVertex, SliceFragment());
  build(BuiltinProgram::Sky, kSkyVertex, kSkyFragment);
  build(BuiltinProgram::Particles, kParticleVertex, LitFragment());
  build(BuiltinProgram::UnlitParticles, kParticleVertex, UnlitFragment());
  build(BuiltinProgram::Error, kMeshVertex, ErrorFragment());
}

// The bounds check comes before the lookup, so an out-of-range value also gets Error. That program
// is returned without a check of its own; ask Built to learn whether a program is really
// available.
GlProgram& BuiltinPrograms::Get(BuiltinProgram program) {
  const auto i = static_cast<size_t>(program);
  if (i < programs_.size() && programs_[i].valid()) return programs_[i];
  return programs_[static_cast<size_t>(BuiltinProgram::Error)];
}

bool BuiltinPrograms::Built(BuiltinProgram program) const {
  const auto i = static_cast<size_t>(program);
  return i < programs_.size() && programs_[i].valid();
}

// The static empty string gives an out-of-range request a reference that outlives the call.
const std::string& BuiltinPrograms::BuildError(BuiltinProgram program) const {
  static const std::string none;
  const auto i = static_cast<size_t>(program);
  return i < errors_.size() ? errors_[i] : none;
}

}  // namespace engine
