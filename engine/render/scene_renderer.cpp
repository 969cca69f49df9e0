#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "engine/application/system_info.h"
#include "engine/core/engine.h"
#include "engine/core/object_id.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/render_settings.h"
#include "engine/graphics/screen.h"
#include "engine/log/log.h"
#include "engine/render/builtin_programs.h"
#include "engine/render/gl.h"
#include "engine/render/gl_check.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/pipeline_state.h"
#include "engine/render/render_list.h"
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

constexpr GLsizei kInstanceStride = RenderList::kInstanceFloats * sizeof(float);
constexpr GLsizei kParticleStride = RenderList::kParticleFloats * sizeof(float);

// A 1 x 1 square facing -z, as a camera-facing particle is drawn (turned towards the camera).
GpuMesh::Data SquareData() {
  // Static because GpuMesh::Data holds spans, which do not own what they point at; the arrays have
  // to outlive this function. No colours are given, so Upload falls back to white.
  static const Vector3 positions[] = {
      {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  static const Vector3 normals[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  static const Vector2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // Both triangles run clockwise seen from -z, which matches the GL_CW front face set in
  // DrawCamera; the other order would be culled.
  static const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
  GpuMesh::Data data;
  data.positions = positions;
  data.normals = normals;
  data.uvs = uvs;
  data.indices = indices;
  return data;
}

// Sets a float attribute array read once per instance.
void InstanceAttribute(GLuint location, GLint components, GLsizei stride, uintptr_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, 1);
}

}  // namespace

struct SceneRenderer::Impl {
  std::string description;
  BuiltinPrograms programs;
  TextureCache textures;
  PipelineCache pipelines;
  UiRenderer ui{textures, pipelines};
  MaterialCache materials;
  RenderList list{materials};
  RenderStats stats;
  GLuint emptyVao = 0;  // core profile draws need a vertex array, even with no attributes
  GLuint instanceBuffer = 0;
  GLuint particleBuffer = 0;
  int64_t frame = 0;
  // Whether the depth buffer still holds only the frame's clear (the sky need not clear it).
  bool depthClean = false;

  struct CachedMesh {
    std::unique_ptr<GpuMesh> gpu;
    // The mesh's version() at the last upload; a different value there means the GL copy is stale.
    uint64_t version = 0;
  };
  std::unordered_map<ObjectId, CachedMesh> meshes;
  // The billboard's quad, made when the first billboard system with particles is collected.
  std::unique_ptr<GpuMesh> square;

  GpuMesh* MeshFor(const Mesh& mesh);
  GpuMesh* Square();
  void EvictFreedMeshes();
  void Clear(GLbitfield bits, const Color& color);
  const PipelineCache::State& PipelineFor(const ResolvedMaterial& state);
  unsigned TextureFor(const ResolvedMaterial& state);
  void DrawSky(const Material& sky);
  bool BeginCamera(const Camera& camera, int width, int height);
  void SetCameraUniforms(GlProgram& program, const Camera& camera);
  void Submit(const RenderList::Draw& draw, const Camera& camera, uint32_t& configured,
              GlProgram*& current, unsigned& boundTexture);
};

GpuMesh* SceneRenderer::Impl::MeshFor(const Mesh& mesh) {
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

GpuMesh* SceneRenderer::Impl::Square() {
  if (!square) {
    square = std::make_unique<GpuMesh>();
    square->Upload(SquareData());
  }
  return square.get();
}

// Frees the GL copies of meshes whose objects are gone. Render calls it before any camera is
// drawn, because the per-camera tables hold raw pointers to these copies.
void SceneRenderer::Impl::EvictFreedMeshes() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    // erase returns the next entry, so the iterator advances only when nothing was removed.
    if (!ObjectTable::Find(it->first))
      it = meshes.erase(it);
    else
      ++it;
  }
}

void SceneRenderer::Impl::Clear(GLbitfield bits, const Color& color) {
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(color.r, color.g, color.b, 1.0f);
  glClear(bits);
  pipelines.Begin();  // the masks above are no pass's
}

// Left-handed meshes wind clockwise seen from the front.
const PipelineCache::State& SceneRenderer::Impl::PipelineFor(const ResolvedMaterial& state) {
  BlendState blend = BlendState::Off;
  if (state.transparent && state.blend == BlendMode::Alpha) blend = BlendState::Alpha;
  if (state.transparent && state.blend == BlendMode::Additive) blend = BlendState::Additive;
  return pipelines.Get({.depthTest = true,
                        .depthWrite = state.zWrite,
                        .blend = blend,
                        .cull = CullMode::Back,
                        .frontFace = Winding::Clockwise});
}

// What cannot be sampled shows in magenta, said once per material.
unsigned SceneRenderer::Impl::TextureFor(const ResolvedMaterial& state) {
  if (state.namesTexture) {
    const Texture* texture = state.texture.Get();
    if (!texture && materials.LogOnce(state.materialId.Value(), "_MainTex gone"))
      Log::Error("Material \"" + state.materialName +
                 "\" samples a texture that no longer exists; it shows in magenta.");
    return textures.Get(texture);
  }
  if (state.defaultTexture.empty()) return textures.Get(TextureCache::Builtin::White);
  const unsigned texture = textures.Default(state.defaultTexture);
  if (texture == textures.Get(TextureCache::Builtin::Magenta) &&
      materials.LogOnce(state.materialId.Value(), "_MainTex default"))
    Log::Error("Material \"" + state.materialName + "\": the default texture \"" +
               state.defaultTexture + "\" of \"_MainTex\" is unknown; it shows in magenta.");
  return texture;
}

namespace {

// Drivers that tell their memory do so through one of two extensions; Mesa's software
// renderer tells nothing.
int32_t GraphicsMemoryMb() {
  GLint kb[4] = {};
  if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info"))
    glGetIntegerv(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, kb);
  else if (epoxy_has_gl_extension("GL_ATI_meminfo"))
    glGetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, kb);
  return kb[0] > 0 ? kb[0] / 1024 : 0;
}

}  // namespace

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {
  impl_->description = std::string("OpenGL ") +
                       reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " (" +
                       reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ")";
  SystemInfo::SetGraphicsDevice(reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                                GraphicsMemoryMb());
  glGenVertexArrays(1, &impl_->emptyVao);
  glGenBuffers(1, &impl_->instanceBuffer);
  glGenBuffers(1, &impl_->particleBuffer);
  uint32_t built = 0;
  for (uint32_t p = 0; p < static_cast<uint32_t>(BuiltinProgram::Count); ++p)
    if (impl_->programs.Built(static_cast<BuiltinProgram>(p))) built |= 1u << p;
  impl_->materials.SetBuiltPrograms(built);
  CheckGl("creating the renderer");
}

SceneRenderer::~SceneRenderer() {
  SystemInfo::SetGraphicsDevice({}, 0);
  impl_->meshes.clear();
  impl_->square.reset();
  glDeleteBuffers(1, &impl_->particleBuffer);
  glDeleteBuffers(1, &impl_->instanceBuffer);
  glDeleteVertexArrays(1, &impl_->emptyVao);
}

const std::string& SceneRenderer::description() const {
  return impl_->description;
}

// Passes the size on to the global Screen and keeps nothing itself. A dpi of 0 or less means
// unknown and leaves the earlier value.
void SceneRenderer::SetScreen(int width, int height, float dpi) {
  Screen::SetResolution(width, height);
  if (dpi > 0.0f) Screen::SetDpi(dpi);
}

void SceneRenderer::Impl::SetCameraUniforms(GlProgram& program, const Camera& camera) {
  program.Use();
  const Matrix4x4 view = camera.worldToCameraMatrix();
  const Matrix4x4 projection = camera.projectionMatrix();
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
  // Particles arrive in world space, each with its own rotation and tinted colour.
  glUniformMatrix4fv(program.Uniform("uModel"), 1, GL_FALSE, &Matrix4x4::identity.m00);
}

// After the opaque draws, as far away as can be: only what they left uncovered is shaded.
void SceneRenderer::Impl::DrawSky(const Material& sky) {
  const ResolvedMaterial& state = materials.Resolve(&sky, nullptr, DrawnAs::Sky);
  const Color bottom = state.color, top = state.color2;
  // Its one triangle covers the screen whichever way it winds.
  pipelines.Apply(pipelines.Get(
      {.depthTest = true, .depthWrite = false, .blend = BlendState::Off, .cull = CullMode::None}));
  GlProgram& program = programs.Get(BuiltinProgram::Sky);
  program.Use();
  glUniform4f(program.Uniform("uColor1"), bottom.r, bottom.g, bottom.b, 1.0f);
  glUniform4f(program.Uniform("uColor2"), top.r, top.g, top.b, 1.0f);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// The camera's rect, then its clear; false when the rect holds no pixel.
bool SceneRenderer::Impl::BeginCamera(const Camera& camera, int width, int height) {
  ++stats.cameras;
  const Rect r = camera.pixelRect();
  const int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, width);
  const int y0 = std::clamp(static_cast<int>(std::lround(r.y)), 0, height);
  const int x1 = std::clamp(static_cast<int>(std::lround(r.x + r.width)), 0, width);
  const int y1 = std::clamp(static_cast<int>(std::lround(r.y + r.height)), 0, height);
  if (x1 <= x0 || y1 <= y0) return false;
  glViewport(x0, y0, x1 - x0, y1 - y0);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  switch (camera.clearFlags()) {
    case CameraClearFlags::Skybox:
      // The sky itself is drawn after the opaque draws; without one, the background colour.
      if (!RenderSettings::skybox())
        Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, camera.backgroundColor());
      else if (!depthClean)
        Clear(GL_DEPTH_BUFFER_BIT, Color::black);
      break;
    case CameraClearFlags::SolidColor:
      Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, camera.backgroundColor());
      break;
    case CameraClearFlags::Depth:
      if (!depthClean) Clear(GL_DEPTH_BUFFER_BIT, Color::black);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  pipelines.Begin();
  return true;
}

void SceneRenderer::Impl::Submit(const RenderList::Draw& draw, const Camera& camera,
                                 uint32_t& configured, GlProgram*& current,
                                 unsigned& boundTexture) {
  const ResolvedMaterial& state = list.material(draw.material);
  // Particles that cannot be drawn still need the particle layout: magenta through it.
  const BuiltinProgram which = draw.particles && draw.program == BuiltinProgram::Error
                                   ? BuiltinProgram::UnlitParticles
                                   : draw.program;
  GlProgram& program = programs.Get(which);
  const uint32_t bit = 1u << static_cast<uint32_t>(which);
  if (!(configured & bit)) {
    SetCameraUniforms(program, camera);
    configured |= bit;
    current = &program;
  }
  if (current != &program) {
    program.Use();
    current = &program;
  }
  if (draw.program == BuiltinProgram::Slice) {
    glUniform1f(program.Uniform("uCut"), state.cut);
    glUniform3f(program.Uniform("uCutDirection"), state.cutDirection.x, state.cutDirection.y,
                state.cutDirection.z);
  }
  pipelines.Apply(PipelineFor(state));
  const unsigned texture = TextureFor(state);
  if (texture != boundTexture) {
    TextureCache::Bind(texture, 0);
    boundTexture = texture;
  }
  glUniform4f(program.Uniform("uMainTexST"), state.textureST.x, state.textureST.y,
              state.textureST.z, state.textureST.w);
  const RenderList::MeshEntry& entry = list.mesh(draw.mesh);
  GpuMesh* gpu = entry.mesh ? MeshFor(*entry.mesh) : Square();
  gpu->Bind();
  uint32_t firstIndex = 0, indexCount = 0;
  if (draw.particles) {
    const bool error = draw.program == BuiltinProgram::Error;
    const Color tint = error ? kMagenta : Color::white;
    glUniform4f(program.Uniform("uTint"), tint.r, tint.g, tint.b, tint.a);
    glUniform1i(program.Uniform("uSolidTint"), error ? 1 : 0);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    const uintptr_t offset = uintptr_t{draw.first} * kParticleStride;
    InstanceAttribute(4, 3, kParticleStride, offset);
    InstanceAttribute(5, 3, kParticleStride, offset + 3 * sizeof(float));
    InstanceAttribute(6, 4, kParticleStride, offset + 6 * sizeof(float));
    InstanceAttribute(7, 4, kParticleStride, offset + 10 * sizeof(float));
    // Every sub-mesh at once: they are contiguous, so the system stays one draw.
    if (gpu->subMeshCount() == 0) return;
    const GpuMesh::SubMesh& firstRange = gpu->subMesh(0);
    const GpuMesh::SubMesh& lastRange = gpu->subMesh(gpu->subMeshCount() - 1);
    firstIndex = firstRange.firstIndex;
    indexCount = lastRange.firstIndex + lastRange.indexCount - firstRange.firstIndex;
  } else {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const uintptr_t offset = uintptr_t{draw.first} * kInstanceStride;
    for (GLuint column = 0; column < 4; ++column)
      InstanceAttribute(4 + column, 4, kInstanceStride, offset + column * 4 * sizeof(float));
    InstanceAttribute(8, 4, kInstanceStride, offset + 16 * sizeof(float));
    const auto subMesh = static_cast<size_t>(entry.subMesh);
    if (subMesh >= gpu->subMeshCount()) return;
    firstIndex = gpu->subMesh(subMesh).firstIndex;
    indexCount = gpu->subMesh(subMesh).indexCount;
  }
  if (indexCount == 0) return;
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(uintptr_t{firstIndex} * sizeof(uint32_t)),
                          static_cast<GLsizei>(draw.count));
  ++stats.drawCalls;
  stats.instances += draw.count;
}

void SceneRenderer::Render(unsigned framebuffer, int width, int height) {
  Impl& impl = *impl_;
  impl.stats = {};
  if (++impl.frame % 300 == 0) {
    impl.EvictFreedMeshes();
    impl.materials.EvictFreed();
    impl.textures.EvictFreed();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  // Outside every camera's rect, and with no camera at all, the frame is black.
  impl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, Color::black);
  impl.depthClean = true;
  if (Engine::Current()) {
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

    RenderList& list = impl.list;
    list.Begin(!cameras.empty());
    for (size_t i = 0; i < cameras.size(); ++i)
      list.AddCamera(*cameras[i], static_cast<uint32_t>(i));
    list.Finish();
    impl.stats.renderers = list.stats().renderers;
    impl.stats.culled = list.stats().culled;
    impl.stats.particleSystems = list.stats().particleSystems;
    // Every instance of the frame in draw order, in one upload each.
    glBindBuffer(GL_ARRAY_BUFFER, impl.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.instanceData().size() * sizeof(float)),
                 list.instanceData().data(), GL_STREAM_DRAW);
    if (!list.particleData().empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, impl.particleBuffer);
      glBufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(list.particleData().size() * sizeof(float)),
                   list.particleData().data(), GL_STREAM_DRAW);
    }

    const std::vector<RenderList::Draw>& draws = list.draws();
    size_t next = 0;
    for (size_t i = 0; i < cameras.size(); ++i) {
      const Camera& camera = *cameras[i];
      const bool visible = impl.BeginCamera(camera, width, height);
      uint32_t configured = 0;  // programs given this camera's uniforms, one bit each
      GlProgram* current = nullptr;
      unsigned boundTexture = 0;
      const Material* sky = visible && camera.clearFlags() == CameraClearFlags::Skybox
                                ? RenderSettings::skybox()
                                : nullptr;
      for (; next < draws.size() && draws[next].camera == i; ++next) {
        if (!visible) continue;
        if (sky && list.material(draws[next].material).transparent) {
          impl.DrawSky(*sky);
          sky = nullptr;
          current = nullptr;
        }
        impl.Submit(draws[next], camera, configured, current, boundTexture);
        impl.depthClean = false;
      }
      if (sky) impl.DrawSky(*sky);
      glBindVertexArray(0);
      CheckGl("drawing a camera");
      if (visible && !withCamera[i].empty()) {
        // Within the camera's rect (its scissor is still set), on the whole screen's canvas.
        glViewport(0, 0, width, height);
        impl.ui.Draw(withCamera[i], width, height, camera.id().Value(), impl.stats);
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
