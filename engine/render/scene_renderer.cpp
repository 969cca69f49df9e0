#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_id.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_settings.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/shader.h"
#include "engine/log/log.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/builtin_programs.h"
#include "engine/render/draw_item.h"
#include "engine/render/gl.h"
#include "engine/render/gl_check.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/pipeline_state.h"
#include "engine/render/texture_cache.h"
#include "engine/render/ui_renderer.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// One light for the whole world: from above, a little from the left and from the viewer's side
// of a camera looking along +z.
constexpr Vector3 kTowardsLight{-0.32f, 0.84f, -0.44f};
constexpr Color kLightColor{0.85f, 0.85f, 0.85f, 1.0f};
constexpr Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

// Per mesh instance: the model matrix, then the tint.
constexpr GLsizei kInstanceStride = 20 * sizeof(float);
// Per particle: centre, 3D size, colour.
constexpr size_t kParticleFloats = 10;
constexpr GLsizei kParticleStride = kParticleFloats * sizeof(float);
// Variants of particle draws never equal a mesh renderer's, so a system never merges.
constexpr uint32_t kParticleVariant = 0x80000000u;
constexpr uint32_t kNoParticles = ~0u;

BuiltinProgram ProgramNamed(const std::string& name) {
  if (name == "lit") return BuiltinProgram::Lit;
  if (name == "unlit") return BuiltinProgram::Unlit;
  if (name == "slice") return BuiltinProgram::Slice;
  if (name == "sky") return BuiltinProgram::Sky;
  if (name == "particles") return BuiltinProgram::Particles;
  return BuiltinProgram::Count;
}

// A 1 x 1 square facing -z, as a camera-facing particle is drawn (turned towards the camera).
GpuMesh::Data SquareData() {
  static const Vector3 positions[] = {
      {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  static const Vector3 normals[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  static const Vector2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  static const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
  GpuMesh::Data data;
  data.positions = positions;
  data.normals = normals;
  data.uvs = uvs;
  data.indices = indices;
  return data;
}

// The six planes of a view-projection matrix (a x + b y + c z + d >= 0 inside).
struct Frustum {
  std::array<Vector4, 6> planes;

  explicit Frustum(const Matrix4x4& m) {
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  }
  bool Sees(const Bounds& b) const {
    for (const Vector4& p : planes) {
      const float reach =
          b.extents.x * std::abs(p.x) + b.extents.y * std::abs(p.y) + b.extents.z * std::abs(p.z);
      if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w < -reach) return false;
    }
    return true;
  }
};

struct MaterialState {
  BuiltinProgram program = BuiltinProgram::Error;
  bool transparent = false;
  BlendMode blend = BlendMode::Opaque;
  bool zWrite = true;
  Color color = Color::white;
  float cut = 0.0f;
  Vector4 cutDirection{0.0f, 1.0f, 0.0f, 0.0f};
  unsigned texture = 0;  ///< "_MainTex" in the texture cache (0: the white texture)
  Vector4 textureST{1.0f, 1.0f, 0.0f, 0.0f};  ///< its scale (x, y) and offset (z, w)
};

}  // namespace

struct SceneRenderer::Impl {
  std::string description;
  BuiltinPrograms programs;
  TextureCache textures;
  PipelineCache pipelines;
  UiRenderer ui{textures, pipelines};
  RenderStats stats;
  GLuint emptyVao = 0;  // core profile draws need a vertex array, even with no attributes
  GLuint instanceBuffer = 0;
  int64_t frame = 0;

  struct CachedMesh {
    std::unique_ptr<GpuMesh> gpu;
    uint64_t version = 0;
  };
  std::unordered_map<ObjectId, CachedMesh> meshes;
  // What was logged once: (material or shader id, what).
  std::set<std::pair<uint64_t, std::string>> logged;

  // Per camera, rebuilt each time.
  struct MaterialKey {
    const Material* material;
    uint32_t variant;
    auto operator<=>(const MaterialKey&) const = default;
  };
  std::map<MaterialKey, uint32_t> materialIndex;
  std::vector<MaterialState> materialTable;
  std::map<std::pair<const GpuMesh*, uint32_t>, uint32_t> meshIndex;
  std::vector<std::pair<const GpuMesh*, uint32_t>> meshTable;
  std::vector<DrawItem> items;
  struct Instance {
    Matrix4x4 model;
    Color tint;
    uint32_t particles = kNoParticles;  ///< Index in particleDraws for a particle system.
  };
  std::vector<Instance> itemInstances;  // parallel to items
  std::vector<float> instanceData;
  // One instanced draw per particle system: its particles are instances [first, first + count)
  // of particleData.
  struct ParticleDraw {
    const GpuMesh* gpu = nullptr;
    Matrix4x4 model = Matrix4x4::identity;  ///< Simulation space to world.
    Quaternion rotation;                    ///< Of every particle, in simulation space.
    Color tint;                             ///< The material's colour, or the property block's.
    size_t first = 0;
    size_t count = 0;
  };
  std::vector<ParticleDraw> particleDraws;
  std::vector<float> particleData;
  GLuint particleBuffer = 0;
  std::unique_ptr<GpuMesh> square;

  bool LogOnce(uint64_t id, const std::string& what) { return logged.emplace(id, what).second; }
  GpuMesh* MeshFor(Mesh& mesh);
  MaterialState StateFor(const Material* material, const MaterialPropertyBlock* block,
                         bool particles = false);
  void ReadMainTexture(const Material& m, const MaterialPropertyBlock* block, MaterialState& state);
  Color ReadColor(const Material& m, const MaterialPropertyBlock* block, const char* name,
                  Color fallback);
  float ReadFloat(const Material& m, const MaterialPropertyBlock* block, const char* name,
                  float fallback);
  Vector4 ReadVector(const Material& m, const MaterialPropertyBlock* block, const char* name,
                     Vector4 fallback);
  void DrawCamera(Camera& camera, const std::vector<MeshRenderer*>& renderers,
                  const std::vector<ParticleSystemRenderer*>& particleRenderers, int width,
                  int height);
  void CollectParticles(const Camera& camera, const std::vector<ParticleSystemRenderer*>& list,
                        const Frustum& frustum, const Matrix4x4& view, float nearPlane,
                        float range);
  void DrawParticles(const ParticleDraw& draw, const MaterialState& state, GlProgram& program);
  void DrawSky(const Camera& camera);
  /// Clears what `bits` name (colour, depth) within the scissor, whatever state is left.
  void Clear(GLbitfield bits, const Color& color);
  const PipelineCache::State& PipelineFor(const MaterialState& state);
  void SetCameraUniforms(GlProgram& program, const Matrix4x4& view, const Matrix4x4& projection);
  void EvictFreedMeshes();
};

GpuMesh* SceneRenderer::Impl::MeshFor(Mesh& mesh) {
  CachedMesh& cached = meshes[mesh.id()];
  if (cached.gpu && cached.version == mesh.version()) return cached.gpu.get();
  if (!cached.gpu) cached.gpu = std::make_unique<GpuMesh>();
  std::vector<uint32_t> indices;
  std::vector<GpuMesh::SubMesh> subMeshes;
  for (int i = 0; i < mesh.subMeshCount(); ++i) {
    const auto& triangles = mesh.GetTriangles(i);
    subMeshes.push_back(
        {static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(triangles.size())});
    for (int32_t index : triangles)
      indices.push_back(static_cast<uint32_t>(index));  // a negative index is dropped there
  }
  GpuMesh::Data data;
  data.positions = mesh.vertices();
  data.normals = mesh.normals();
  data.colors = mesh.colors();
  data.uvs = mesh.uv();
  data.indices = indices;
  data.subMeshes = std::move(subMeshes);
  cached.gpu->Upload(data);
  cached.version = mesh.version();
  ++stats.meshUploads;
  return cached.gpu.get();
}

void SceneRenderer::Impl::EvictFreedMeshes() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (!ObjectTable::Find(it->first))
      it = meshes.erase(it);
    else
      ++it;
  }
}

Color SceneRenderer::Impl::ReadColor(const Material& m, const MaterialPropertyBlock* block,
                                     const char* name, Color fallback) {
  const int id = Shader::PropertyToID(name);
  if (block && block->HasColor(id)) return block->GetColor(id);
  if (m.values().FindVector(id) || m.HasProperty(id)) return m.GetColor(id);
  if (LogOnce(m.id().Value(), name))
    Log::Warning("Material \"" + m.name() + "\" has no property \"" + name +
                 "\"; drawing with the default.");
  return fallback;
}

float SceneRenderer::Impl::ReadFloat(const Material& m, const MaterialPropertyBlock* block,
                                     const char* name, float fallback) {
  const int id = Shader::PropertyToID(name);
  if (block && block->HasFloat(id)) return block->GetFloat(id);
  if (m.values().FindFloat(id) || m.HasProperty(id)) return m.GetFloat(id);
  if (LogOnce(m.id().Value(), name))
    Log::Warning("Material \"" + m.name() + "\" has no property \"" + name +
                 "\"; drawing with the default.");
  return fallback;
}

Vector4 SceneRenderer::Impl::ReadVector(const Material& m, const MaterialPropertyBlock* block,
                                        const char* name, Vector4 fallback) {
  const int id = Shader::PropertyToID(name);
  if (block && block->HasVector(id)) return block->GetVector(id);
  if (m.values().FindVector(id) || m.HasProperty(id)) return m.GetVector(id);
  if (LogOnce(m.id().Value(), name))
    Log::Warning("Material \"" + m.name() + "\" has no property \"" + name +
                 "\"; drawing with the default.");
  return fallback;
}

// A slot that names a texture samples it (magenta when it is gone or cannot be sampled); a slot
// that only sets offset and scale, or none, samples the shader's declared default.
void SceneRenderer::Impl::ReadMainTexture(const Material& m, const MaterialPropertyBlock* block,
                                          MaterialState& state) {
  const int id = Material::MainTexID();
  const TextureSlot* slot = block ? block->values().FindTexture(id) : nullptr;
  if (!slot) slot = m.values().FindTexture(id);
  if (slot) state.textureST = {slot->scale.x, slot->scale.y, slot->offset.x, slot->offset.y};
  if (slot && slot->texture.id()) {
    const Texture* texture = slot->texture.Get();
    if (!texture && LogOnce(m.id().Value(), "_MainTex gone"))
      Log::Error("Material \"" + m.name() +
                 "\" samples a texture that no longer exists; it shows in magenta.");
    state.texture = textures.Get(texture);
    return;
  }
  const Shader* shader = m.shader();
  const ShaderProperty* declared = shader ? shader->FindProperty(id) : nullptr;
  if (declared) {
    state.texture = textures.Default(declared->defaultTexture);
    if (state.texture == textures.Get(TextureCache::Builtin::Magenta) &&
        LogOnce(m.id().Value(), "_MainTex default"))
      Log::Error("Material \"" + m.name() + "\": the default texture \"" +
                 declared->defaultTexture + "\" of \"_MainTex\" is unknown; it shows in magenta.");
    return;
  }
  state.texture = textures.Get(TextureCache::Builtin::White);
  if (LogOnce(m.id().Value(), "_MainTex"))
    Log::Warning("Material \"" + m.name() +
                 "\" has no property \"_MainTex\"; drawing with the default.");
}

MaterialState SceneRenderer::Impl::StateFor(const Material* material,
                                            const MaterialPropertyBlock* block, bool particles) {
  MaterialState state;
  if (!material) return state;  // a renderer without a material shows it in magenta
  const Shader* shader = material->shader();
  BuiltinProgram program = shader ? ProgramNamed(shader->program()) : BuiltinProgram::Count;
  // Particles take the lit and particle shaders as lit particles, the unlit one unlit.
  if (particles) {
    if (program == BuiltinProgram::Lit || program == BuiltinProgram::Particles)
      program = BuiltinProgram::Particles;
    else if (program == BuiltinProgram::Unlit)
      program = BuiltinProgram::UnlitParticles;
    else
      program = BuiltinProgram::Count;
  }
  if (program == BuiltinProgram::Count || program == BuiltinProgram::Sky ||
      (!particles &&
       (program == BuiltinProgram::Particles || program == BuiltinProgram::UnlitParticles)) ||
      !programs.Built(program)) {
    if (LogOnce(material->id().Value(), particles ? "particle shader" : "shader"))
      Log::Error("Material \"" + material->name() + "\" cannot be drawn (" +
                 (shader ? "its shader's program \"" + shader->program() + "\" draws no " +
                               (particles ? "particles" : "meshes")
                         : std::string("it has no shader")) +
                 "); it shows in magenta.");
    return state;
  }
  state.program = program;
  state.blend = shader->blend();
  state.zWrite = shader->zWrite();
  state.transparent =
      shader->blend() != BlendMode::Opaque || material->renderQueue() > RenderQueue::AlphaTest + 50;
  state.color = ReadColor(*material, block, "_Color", Color::white);
  ReadMainTexture(*material, block, state);
  if (program == BuiltinProgram::Slice) {
    state.cut = ReadFloat(*material, block, "_Cut", 0.0f);
    state.cutDirection = ReadVector(*material, block, "_CutDirection", {0, 1, 0, 0});
  }
  return state;
}

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {
  impl_->description = std::string("OpenGL ") +
                       reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " (" +
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ")";
  glGenVertexArrays(1, &impl_->emptyVao);
  glGenBuffers(1, &impl_->instanceBuffer);
  glGenBuffers(1, &impl_->particleBuffer);
  CheckGl("creating the renderer");
}

SceneRenderer::~SceneRenderer() {
  impl_->meshes.clear();
  impl_->square.reset();
  glDeleteBuffers(1, &impl_->particleBuffer);
  glDeleteBuffers(1, &impl_->instanceBuffer);
  glDeleteVertexArrays(1, &impl_->emptyVao);
}

const std::string& SceneRenderer::description() const {
  return impl_->description;
}

void SceneRenderer::SetScreen(int width, int height, float dpi) {
  Screen::SetResolution(width, height);
  if (dpi > 0.0f) Screen::SetDpi(dpi);
}

void SceneRenderer::Impl::SetCameraUniforms(GlProgram& program, const Matrix4x4& view,
                                            const Matrix4x4& projection) {
  program.Use();
  glUniformMatrix4fv(program.Uniform("uView"), 1, GL_FALSE, &view.m00);
  glUniformMatrix4fv(program.Uniform("uProjection"), 1, GL_FALSE, &projection.m00);
  const RenderSettings::Values& settings = RenderSettings::Active();
  glUniform1i(program.Uniform("uFogEnabled"), settings.fog ? 1 : 0);
  glUniform4f(program.Uniform("uFogColor"), settings.fogColor.r, settings.fogColor.g,
              settings.fogColor.b, settings.fogColor.a);
  glUniform1f(program.Uniform("uFogStart"), settings.fogStartDistance);
  glUniform1f(program.Uniform("uFogEnd"), settings.fogEndDistance);
  const Vector3 light = kTowardsLight.normalized();
  glUniform3f(program.Uniform("uLightDirection"), light.x, light.y, light.z);
  glUniform4f(program.Uniform("uLightColor"), kLightColor.r, kLightColor.g, kLightColor.b, 1.0f);
  const Color ambient = settings.ambientLight;
  glUniform4f(program.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b, 1.0f);
}

void SceneRenderer::Impl::Clear(GLbitfield bits, const Color& color) {
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(color.r, color.g, color.b, 1.0f);
  glClear(bits);
  pipelines.Begin();  // the masks above are no pass's
}

// Left-handed meshes wind clockwise seen from the front.
const PipelineCache::State& SceneRenderer::Impl::PipelineFor(const MaterialState& state) {
  BlendState blend = BlendState::Off;
  if (state.transparent && state.blend == BlendMode::Alpha) blend = BlendState::Alpha;
  if (state.transparent && state.blend == BlendMode::Additive) blend = BlendState::Additive;
  return pipelines.Get({.depthTest = true,
                        .depthWrite = state.zWrite,
                        .blend = blend,
                        .cull = CullMode::Back,
                        .frontFace = Winding::Clockwise});
}

void SceneRenderer::Impl::DrawSky(const Camera& camera) {
  Material* sky = RenderSettings::skybox();
  const Color background = camera.backgroundColor();
  if (!sky) {
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, background);
    return;
  }
  Color bottom = kMagenta, top = kMagenta;
  const Shader* shader = sky->shader();
  if (shader && ProgramNamed(shader->program()) == BuiltinProgram::Sky &&
      programs.Built(BuiltinProgram::Sky)) {
    bottom = ReadColor(*sky, nullptr, "_Color1", Color::gray);
    top = ReadColor(*sky, nullptr, "_Color2", Color::gray);
  } else if (LogOnce(sky->id().Value(), "sky")) {
    Log::Error("The skybox material \"" + sky->name() +
               "\" has no sky shader; the sky shows in magenta.");
  }
  Clear(GL_DEPTH_BUFFER_BIT, Color::black);
  // Its one triangle covers the screen whichever way it winds.
  pipelines.Apply(pipelines.Get(
      {.depthTest = false, .depthWrite = false, .blend = BlendState::Off, .cull = CullMode::None}));
  GlProgram& program = programs.Get(BuiltinProgram::Sky);
  program.Use();
  glUniform4f(program.Uniform("uColor1"), bottom.r, bottom.g, bottom.b, 1.0f);
  glUniform4f(program.Uniform("uColor2"), top.r, top.g, top.b, 1.0f);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::Impl::CollectParticles(const Camera& camera,
                                           const std::vector<ParticleSystemRenderer*>& list,
                                           const Frustum& frustum, const Matrix4x4& view,
                                           float nearPlane, float range) {
  particleDraws.clear();
  particleData.clear();
  for (uint32_t ri = 0; ri < list.size(); ++ri) {
    ParticleSystemRenderer& renderer = *list[ri];
    const ParticleSystem* system = renderer.system();
    if (!system || system->particleCount() == 0) continue;
    const GpuMesh* gpu = nullptr;
    switch (renderer.renderMode()) {
      case ParticleSystemRenderMode::Billboard:
        if (!square) {
          square = std::make_unique<GpuMesh>();
          square->Upload(SquareData());
        }
        gpu = square.get();
        break;
      case ParticleSystemRenderMode::Mesh:
        if (Mesh* mesh = renderer.mesh(); mesh && mesh->vertexCount() > 0) gpu = MeshFor(*mesh);
        break;
      default:
        break;
    }
    if (!gpu || gpu->subMeshCount() == 0) continue;
    const Bounds bounds = renderer.bounds();
    if (!frustum.Sees(bounds)) {
      ++stats.culled;
      continue;
    }
    ++stats.renderers;
    ++stats.particleSystems;

    const MaterialPropertyBlock& block = renderer.propertyBlock();
    const Material* material = renderer.sharedMaterial();
    const uint32_t variant = kParticleVariant | ri;
    auto [mat, added] =
        materialIndex.try_emplace({material, variant}, static_cast<uint32_t>(materialTable.size()));
    if (added) materialTable.push_back(StateFor(material, &block, true));
    const MaterialState& state = materialTable[mat->second];

    ParticleDraw draw;
    draw.gpu = gpu;
    const bool world = system->main().simulationSpace == ParticleSystemSimulationSpace::World;
    const Quaternion frame = world ? Quaternion::identity : system->transform().rotation();
    if (!world) draw.model = system->simulationToWorldMatrix();
    if (renderer.renderMode() == ParticleSystemRenderMode::Billboard)
      draw.rotation = Quaternion::Inverse(frame) * camera.transform().rotation();
    const ParticleBuffer& p = system->buffer();
    draw.first = particleData.size() / kParticleFloats;
    draw.count = static_cast<size_t>(system->particleCount());
    particleData.resize(particleData.size() + draw.count * kParticleFloats);
    float* out = particleData.data() + draw.first * kParticleFloats;
    for (size_t i = 0; i < draw.count; ++i, out += kParticleFloats) {
      out[0] = p.px[i];
      out[1] = p.py[i];
      out[2] = p.pz[i];
      out[3] = p.sx[i];
      out[4] = p.sy[i];
      out[5] = p.sz[i];
      out[6] = p.color[i].r;
      out[7] = p.color[i].g;
      out[8] = p.color[i].b;
      out[9] = p.color[i].a;
    }

    DrawItem item;
    item.program = static_cast<uint32_t>(state.program);
    item.material = mat->second;
    item.variant = variant;
    item.transparent = state.transparent;
    item.source = static_cast<uint32_t>(items.size());
    const Vector3 centre = view.MultiplyPoint3x4(bounds.center);
    item.key = DrawItem::MakeKey(item.transparent, item.program, item.material, 0,
                                 (-centre.z - nearPlane) / range);
    items.push_back(item);
    draw.tint = state.color;
    itemInstances.push_back({draw.model, draw.tint, static_cast<uint32_t>(particleDraws.size())});
    particleDraws.push_back(draw);
  }
}

void SceneRenderer::Impl::DrawParticles(const ParticleDraw& draw, const MaterialState& state,
                                        GlProgram& program) {
  glUniformMatrix4fv(program.Uniform("uModel"), 1, GL_FALSE, &draw.model.m00);
  const bool error = state.program == BuiltinProgram::Error;
  const Color tint = error ? kMagenta : draw.tint;
  glUniform4f(program.Uniform("uTint"), tint.r, tint.g, tint.b, tint.a);
  glUniform1i(program.Uniform("uSolidTint"), error ? 1 : 0);
  draw.gpu->Bind();
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
  const uintptr_t offset = draw.first * kParticleStride;
  auto attribute = [&](GLuint location, GLint components, size_t floatOffset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, kParticleStride,
                          reinterpret_cast<const void*>(offset + floatOffset * sizeof(float)));
    glVertexAttribDivisor(location, 1);
  };
  attribute(4, 3, 0);
  attribute(5, 3, 3);
  attribute(7, 4, 6);
  // One rotation for the whole system: a constant attribute rather than a column.
  glDisableVertexAttribArray(6);
  glVertexAttrib4f(6, draw.rotation.x, draw.rotation.y, draw.rotation.z, draw.rotation.w);
  // Every sub-mesh at once: they are contiguous, so the system stays one draw.
  const GpuMesh::SubMesh& firstRange = draw.gpu->subMesh(0);
  const GpuMesh::SubMesh& lastRange = draw.gpu->subMesh(draw.gpu->subMeshCount() - 1);
  const uint32_t indexCount = lastRange.firstIndex + lastRange.indexCount - firstRange.firstIndex;
  if (indexCount == 0) return;
  glDrawElementsInstanced(
      GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
      reinterpret_cast<const void*>(uintptr_t{firstRange.firstIndex} * sizeof(uint32_t)),
      static_cast<GLsizei>(draw.count));
  ++stats.drawCalls;
  stats.instances += static_cast<int64_t>(draw.count);
}

void SceneRenderer::Impl::DrawCamera(Camera& camera, const std::vector<MeshRenderer*>& renderers,
                                     const std::vector<ParticleSystemRenderer*>& particleRenderers,
                                     int width, int height) {
  ++stats.cameras;
  const Rect r = camera.pixelRect();
  const int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, width);
  const int y0 = std::clamp(static_cast<int>(std::lround(r.y)), 0, height);
  const int x1 = std::clamp(static_cast<int>(std::lround(r.x + r.width)), 0, width);
  const int y1 = std::clamp(static_cast<int>(std::lround(r.y + r.height)), 0, height);
  if (x1 <= x0 || y1 <= y0) return;
  glViewport(x0, y0, x1 - x0, y1 - y0);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  switch (camera.clearFlags()) {
    case CameraClearFlags::Skybox:
      DrawSky(camera);
      break;
    case CameraClearFlags::SolidColor:
      Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, camera.backgroundColor());
      break;
    case CameraClearFlags::Depth:
      Clear(GL_DEPTH_BUFFER_BIT, Color::black);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  const Matrix4x4 view = camera.worldToCameraMatrix();
  const Matrix4x4 projection = camera.projectionMatrix();
  const Frustum frustum(projection * view);
  const float nearPlane = camera.nearClipPlane();
  const float range = std::max(camera.farClipPlane() - nearPlane, 1e-6f);

  materialIndex.clear();
  materialTable.clear();
  meshIndex.clear();
  meshTable.clear();
  items.clear();
  itemInstances.clear();
  const int colorId = Material::ColorID();
  for (uint32_t ri = 0; ri < renderers.size(); ++ri) {
    MeshRenderer& renderer = *renderers[ri];
    Mesh* mesh = renderer.drawnMesh();
    if (!mesh || mesh->vertexCount() == 0) continue;
    const Bounds bounds = renderer.bounds();
    if (!frustum.Sees(bounds)) {
      ++stats.culled;
      continue;
    }
    ++stats.renderers;
    GpuMesh* gpu = MeshFor(*mesh);
    const MaterialPropertyBlock& block = renderer.propertyBlock();
    // A block that sets only the colour keeps the renderer batchable: the colour is per instance.
    const bool colourOnly =
        block.isEmpty() || (block.values().floats().empty() && block.values().textures().empty() &&
                            block.values().vectors().size() == 1 && block.HasColor(colorId));
    const uint32_t variant = colourOnly ? 0 : ri + 1;
    const Vector3 centre = view.MultiplyPoint3x4(bounds.center);
    const float depth01 = (-centre.z - nearPlane) / range;
    const Matrix4x4& model = renderer.transformNode().localToWorld();
    for (uint32_t s = 0; s < gpu->subMeshCount(); ++s) {
      if (gpu->subMesh(s).indexCount == 0) continue;
      const int slot = std::min<int>(static_cast<int>(s), renderer.materialCount() - 1);
      const Material* material = slot >= 0 ? renderer.GetSharedMaterial(slot) : nullptr;
      auto [mat, added] = materialIndex.try_emplace({material, variant},
                                                    static_cast<uint32_t>(materialTable.size()));
      if (added) materialTable.push_back(StateFor(material, colourOnly ? nullptr : &block));
      const MaterialState& state = materialTable[mat->second];
      auto [meshEntry, meshAdded] =
          meshIndex.try_emplace({gpu, s}, static_cast<uint32_t>(meshTable.size()));
      if (meshAdded) meshTable.emplace_back(gpu, s);
      DrawItem item;
      item.program = static_cast<uint32_t>(state.program);
      item.material = mat->second;
      item.mesh = meshEntry->second;
      item.variant = variant;
      item.transparent = state.transparent;
      item.source = static_cast<uint32_t>(items.size());
      item.key =
          DrawItem::MakeKey(item.transparent, item.program, item.material, item.mesh, depth01);
      items.push_back(item);
      Color tint = state.color;
      if (colourOnly && block.HasColor(colorId)) tint = block.GetColor(colorId);
      if (state.program == BuiltinProgram::Error) tint = kMagenta;
      itemInstances.push_back({model, tint});
    }
  }
  CollectParticles(camera, particleRenderers, frustum, view, nearPlane, range);
  std::stable_sort(items.begin(), items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });

  // Every instance of this camera in draw order, in one upload.
  instanceData.resize(items.size() * 20);
  for (size_t i = 0; i < items.size(); ++i) {
    const Instance& inst = itemInstances[items[i].source];
    float* out = &instanceData[i * 20];
    std::copy(&inst.model.m00, &inst.model.m00 + 16, out);
    out[16] = inst.tint.r;
    out[17] = inst.tint.g;
    out[18] = inst.tint.b;
    out[19] = inst.tint.a;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
               instanceData.data(), GL_STREAM_DRAW);
  if (!particleData.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)),
                 particleData.data(), GL_STREAM_DRAW);
  }

  pipelines.Begin();
  uint32_t configured = 0;  // programs given this camera's uniforms, one bit each
  GlProgram* current = nullptr;
  unsigned boundTexture = 0;
  for (size_t begin = 0; begin < items.size();) {
    size_t end = begin + 1;
    while (end < items.size() && items[end].MergesWith(items[begin]))
      ++end;
    const DrawItem& item = items[begin];
    const MaterialState& state = materialTable[item.material];
    const bool particleItem = itemInstances[item.source].particles != kNoParticles;
    // Particles that cannot be drawn still need the particle layout: magenta through it.
    const BuiltinProgram which = particleItem && state.program == BuiltinProgram::Error
                                     ? BuiltinProgram::UnlitParticles
                                     : state.program;
    GlProgram& program = programs.Get(which);
    const uint32_t bit = 1u << static_cast<uint32_t>(which);
    if (!(configured & bit)) {
      SetCameraUniforms(program, view, projection);
      configured |= bit;
      current = &program;
    }
    if (current != &program) {
      program.Use();
      current = &program;
    }
    if (state.program == BuiltinProgram::Slice) {
      glUniform1f(program.Uniform("uCut"), state.cut);
      glUniform3f(program.Uniform("uCutDirection"), state.cutDirection.x, state.cutDirection.y,
                  state.cutDirection.z);
    }
    pipelines.Apply(PipelineFor(state));
    const unsigned texture =
        state.texture ? state.texture : textures.Get(TextureCache::Builtin::White);
    if (texture != boundTexture) {
      TextureCache::Bind(texture, 0);
      boundTexture = texture;
    }
    glUniform4f(program.Uniform("uMainTexST"), state.textureST.x, state.textureST.y,
                state.textureST.z, state.textureST.w);
    if (const uint32_t particles = itemInstances[item.source].particles;
        particles != kNoParticles) {
      DrawParticles(particleDraws[particles], state, program);
      begin = end;
      continue;
    }
    const auto [gpu, subMesh] = meshTable[item.mesh];
    gpu->Bind();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto offset = static_cast<uintptr_t>(begin) * kInstanceStride;
    for (GLuint column = 0; column < 4; ++column) {
      glEnableVertexAttribArray(4 + column);
      glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                            reinterpret_cast<const void*>(offset + column * 4 * sizeof(float)));
      glVertexAttribDivisor(4 + column, 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<const void*>(offset + 16 * sizeof(float)));
    glVertexAttribDivisor(8, 1);
    const GpuMesh::SubMesh& range = gpu->subMesh(subMesh);
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(uintptr_t{range.firstIndex} * sizeof(uint32_t)),
        static_cast<GLsizei>(end - begin));
    ++stats.drawCalls;
    stats.instances += static_cast<int64_t>(end - begin);
    begin = end;
  }
  glBindVertexArray(0);
  CheckGl("drawing a camera");
}

void SceneRenderer::Render(unsigned framebuffer, int width, int height) {
  Impl& impl = *impl_;
  impl.stats = {};
  if (++impl.frame % 300 == 0) {
    impl.EvictFreedMeshes();
    impl.textures.EvictFreed();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  // Outside every camera's rect, and with no camera at all, the frame is black.
  impl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, Color::black);
  Engine* engine = Engine::Current();
  if (engine) {
    // The UI is brought up to date before anything is drawn, so this frame shows its changes.
    ui::Canvas::ForceUpdateCanvases();
    std::vector<Camera*> cameras = Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    // Screen-space camera canvases are drawn with their camera; the rest over everything.
    std::vector<ui::Canvas*> overlay;
    std::vector<std::vector<ui::Canvas*>> withCamera(cameras.size());
    for (ui::Canvas* canvas : ui::Canvas::InDrawOrder()) {
      const ui::RenderMode mode = canvas->renderMode();
      if (mode == ui::RenderMode::WorldSpace) continue;
      const Camera* camera =
          mode == ui::RenderMode::ScreenSpaceCamera ? canvas->rootCanvas().worldCamera() : nullptr;
      const auto at = std::find(cameras.begin(), cameras.end(), camera);
      if (camera && at != cameras.end())
        withCamera[static_cast<size_t>(at - cameras.begin())].push_back(canvas);
      else
        overlay.push_back(canvas);
    }
    const std::vector<MeshRenderer*> renderers =
        cameras.empty() ? std::vector<MeshRenderer*>{}
                        : engine->scenes().FindObjectsOfType<MeshRenderer>();
    const std::vector<ParticleSystemRenderer*> particles =
        cameras.empty() ? std::vector<ParticleSystemRenderer*>{}
                        : engine->scenes().FindObjectsOfType<ParticleSystemRenderer>();
    for (size_t i = 0; i < cameras.size(); ++i) {
      impl.DrawCamera(*cameras[i], renderers, particles, width, height);
      if (!withCamera[i].empty()) {
        // Within the camera's rect (its scissor is still set), on the whole screen's canvas.
        glViewport(0, 0, width, height);
        impl.ui.Draw(withCamera[i], width, height, cameras[i]->id().Value(), impl.stats);
      }
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    if (!overlay.empty()) impl.ui.Draw(overlay, width, height, 0, impl.stats);
    if (impl.frame % 300 == 0) impl.ui.EvictFreed();
  }
  glDisable(GL_SCISSOR_TEST);
  impl.stats.textureUploads = impl.textures.TakeUploadCount();
  CheckGl("drawing the frame");
}

TextureCache& SceneRenderer::textures() {
  return impl_->textures;
}

const RenderStats& SceneRenderer::stats() const {
  return impl_->stats;
}

}  // namespace engine
