#include "engine/render/render_list.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/renderer.h"
#include "engine/log/log.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"

namespace engine {
namespace {

constexpr Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

BuiltinProgram ProgramNamed(const std::string& name) {
  if (name == "lit") return BuiltinProgram::Lit;
  if (name == "unlit") return BuiltinProgram::Unlit;
  if (name == "slice") return BuiltinProgram::Slice;
  if (name == "sky") return BuiltinProgram::Sky;
  if (name == "particles") return BuiltinProgram::Particles;
  return BuiltinProgram::Count;
}

// The property ids the back-end reads, looked up by name once.
struct PropertyIds {
  int color = Shader::PropertyToID("_Color");
  int cut = Shader::PropertyToID("_Cut");
  int cutDirection = Shader::PropertyToID("_CutDirection");
  int mainTex = Material::MainTexID();
  int color1 = Shader::PropertyToID("_Color1");
  int color2 = Shader::PropertyToID("_Color2");
};
const PropertyIds& Ids() {
  static const PropertyIds ids;
  return ids;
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

// A property block that sets only the colour keeps its renderer batchable: the colour travels
// per instance.
bool ColourOnly(const MaterialPropertyBlock& block) {
  return block.isEmpty() || (block.values().floats().empty() && block.values().textures().empty() &&
                             block.values().vectors().size() == 1 && block.HasColor(Ids().color));
}

// One reader for every kind of value: the block's, else the material's (set or declared), else
// the fallback, logged once per material and property.
template <class T>
T Read(MaterialCache& cache, const Material& m, const MaterialPropertyBlock* block, int id,
       const char* name, T fallback) {
  constexpr bool kFloat = std::is_same_v<T, float>;
  if (block && (kFloat ? block->HasFloat(id) : block->HasVector(id))) {
    if constexpr (kFloat)
      return block->GetFloat(id);
    else if constexpr (std::is_same_v<T, Color>)
      return block->GetColor(id);
    else
      return block->GetVector(id);
  }
  bool set = false;
  if constexpr (kFloat)
    set = m.values().FindFloat(id) != nullptr;
  else
    set = m.values().FindVector(id) != nullptr;
  if (set || m.HasProperty(id)) {
    if constexpr (kFloat)
      return m.GetFloat(id);
    else if constexpr (std::is_same_v<T, Color>)
      return m.GetColor(id);
    else
      return m.GetVector(id);
  }
  if (cache.LogOnce(m.id().Value(), name))
    Log::Warning("Material \"" + m.name() + "\" has no property \"" + name +
                 "\"; drawing with the default.");
  return fallback;
}

}  // namespace

ResolvedMaterial MaterialCache::Make(const Material* material, const MaterialPropertyBlock* block,
                                     DrawnAs use) {
  ResolvedMaterial state;
  const bool particles = use == DrawnAs::Particles;
  const Shader* shader = material->shader();
  state.materialId = material->id();
  state.materialName = material->name();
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
  const bool built =
      program != BuiltinProgram::Count && (built_ & (1u << static_cast<uint32_t>(program))) != 0;
  const PropertyIds& ids = Ids();
  if (use == DrawnAs::Sky) {
    if (built && program == BuiltinProgram::Sky) {
      state.program = program;
      state.color = Read(*this, *material, nullptr, ids.color1, "_Color1", Color::gray);
      state.color2 = Read(*this, *material, nullptr, ids.color2, "_Color2", Color::gray);
    } else {
      if (LogOnce(material->id().Value(), "sky"))
        Log::Error("The skybox material \"" + material->name() +
                   "\" has no sky shader; the sky shows in magenta.");
      state.color = state.color2 = kMagenta;
    }
    return state;
  }
  if (!built || program == BuiltinProgram::Sky ||
      (!particles &&
       (program == BuiltinProgram::Particles || program == BuiltinProgram::UnlitParticles))) {
    if (LogOnce(material->id().Value(), particles ? "particle shader" : "shader"))
      Log::Error("Material \"" + material->name() + "\" cannot be drawn (" +
                 (shader ? "its shader's program \"" + shader->program() + "\" draws no " +
                               (particles ? "particles" : "meshes")
                         : std::string("it has no shader")) +
                 "); it shows in magenta.");
    state.queue = material->renderQueue();
    state.color = kMagenta;
    return state;
  }
  state.program = program;
  state.blend = shader->blend();
  state.zWrite = shader->zWrite();
  state.queue = material->renderQueue();
  state.transparent =
      shader->blend() != BlendMode::Opaque || material->renderQueue() > RenderQueue::AlphaTest + 50;
  state.color = Read(*this, *material, block, ids.color, "_Color", Color::white);
  if (program == BuiltinProgram::Slice) {
    state.cut = Read(*this, *material, block, ids.cut, "_Cut", 0.0f);
    state.cutDirection =
        Read(*this, *material, block, ids.cutDirection, "_CutDirection", Vector4{0, 1, 0, 0});
  }
  // A slot that names a texture samples it (magenta when it is gone or cannot be sampled); a
  // slot that only sets offset and scale, or none, samples the shader's declared default.
  const TextureSlot* slot = block ? block->values().FindTexture(ids.mainTex) : nullptr;
  if (!slot) slot = material->values().FindTexture(ids.mainTex);
  if (slot) state.textureST = {slot->scale.x, slot->scale.y, slot->offset.x, slot->offset.y};
  if (slot && slot->texture.id()) {
    state.namesTexture = true;
    state.texture = slot->texture;
  } else if (const ShaderProperty* declared = shader->FindProperty(ids.mainTex)) {
    state.defaultTexture = declared->defaultTexture;
  } else if (LogOnce(material->id().Value(), "_MainTex")) {
    Log::Warning("Material \"" + material->name() +
                 "\" has no property \"_MainTex\"; drawing with the default.");
  }
  return state;
}

const ResolvedMaterial& MaterialCache::Resolve(const Material* material, const Renderer* owner,
                                               DrawnAs use) {
  if (!material) return none_;  // a renderer without a material shows it in magenta
  Entry& e = entries_[{material->id(), owner ? owner->id() : ObjectId{}, use}];
  const Shader* shader = material->shader();
  const uint64_t ownerVersion = owner ? owner->version() : 0;
  const bool same =
      e.materialVersion == material->version() && e.ownerVersion == ownerVersion &&
      e.shader == shader &&
      (!shader || (e.program == shader->program() && e.blend == shader->blend() &&
                   e.zWrite == shader->zWrite() && e.queue == material->renderQueue()));
  if (same) return e.state;
  e.materialVersion = material->version();
  e.ownerVersion = ownerVersion;
  e.shader = shader;
  if (shader) {
    e.program = shader->program();
    e.blend = shader->blend();
    e.zWrite = shader->zWrite();
    e.queue = material->renderQueue();
  }
  e.state = Make(material, owner ? &owner->propertyBlock() : nullptr, use);
  return e.state;
}

void MaterialCache::EvictFreed() {
  std::erase_if(entries_, [](const auto& entry) {
    return !ObjectTable::Find(entry.first.material) ||
           (entry.first.owner && !ObjectTable::Find(entry.first.owner));
  });
}

void RenderList::Begin(bool cameras) {
  candidates_.clear();
  items_.clear();
  sources_.clear();
  draws_.clear();
  materialIndex_.clear();
  materialTable_.clear();
  meshIndex_.clear();
  meshTable_.clear();
  particleStage_.clear();
  stats_ = {};
  if (!cameras) return;
  candidates_.reserve(Renderer::enabledCount());
  Renderer::ForEachEnabled([&](Renderer& renderer) {
    if (const auto* meshRenderer = renderer.As<MeshRenderer>()) {
      const Mesh* mesh = meshRenderer->drawnMesh();
      if (!mesh || mesh->vertexCount() == 0) return;
      candidates_.push_back({&renderer, renderer.bounds(), mesh, false});
    } else if (const auto* particles = renderer.As<ParticleSystemRenderer>()) {
      const ParticleSystem* system = particles->system();
      if (!system || system->particleCount() == 0) return;
      candidates_.push_back({&renderer, renderer.bounds(), nullptr, true});
    }
  });
}

uint32_t RenderList::MaterialIndex(const Material* material, const Renderer* owner,
                                   uint32_t variant, bool particles) {
  auto [at, added] = materialIndex_.try_emplace({material, variant, particles},
                                                static_cast<uint32_t>(materialTable_.size()));
  if (added)
    materialTable_.push_back(
        &materials_.Resolve(material, owner, particles ? DrawnAs::Particles : DrawnAs::Mesh));
  return at->second;
}

uint32_t RenderList::MeshIndex(const Mesh* mesh, int32_t subMesh) {
  auto [at, added] =
      meshIndex_.try_emplace({mesh, subMesh}, static_cast<uint32_t>(meshTable_.size()));
  if (added) meshTable_.push_back({mesh, subMesh});
  return at->second;
}

void RenderList::AddCamera(const Camera& camera, uint32_t index) {
  const Matrix4x4 view = camera.worldToCameraMatrix();
  const Frustum frustum(camera.projectionMatrix() * view);
  const float nearPlane = camera.nearClipPlane();
  const float range = std::max(camera.farClipPlane() - nearPlane, 1e-6f);
  const int colorId = Ids().color;
  for (const Candidate& c : candidates_) {
    if (!frustum.Sees(c.bounds)) {
      ++stats_.culled;
      continue;
    }
    ++stats_.renderers;
    if (c.particles) {
      AddParticles(c, camera, index, view, nearPlane, range);
      continue;
    }
    const Renderer& renderer = *c.renderer;
    const MaterialPropertyBlock& block = renderer.propertyBlock();
    const bool colourOnly = ColourOnly(block);
    const auto variant = colourOnly ? 0u : static_cast<uint32_t>(renderer.id().Value() | 1u);
    const Vector3 centre = view.MultiplyPoint3x4(c.bounds.center);
    const float depth01 = (-centre.z - nearPlane) / range;
    const Matrix4x4& model = renderer.transformNode().localToWorld();
    const int32_t subMeshes = c.mesh->subMeshCount();
    for (int32_t s = 0; s < subMeshes; ++s) {
      if (c.mesh->GetTriangles(s).empty()) continue;
      const int slot = std::min<int>(s, renderer.materialCount() - 1);
      const Material* material = slot >= 0 ? renderer.GetSharedMaterial(slot) : nullptr;
      DrawItem item;
      item.camera = index;
      item.material = MaterialIndex(material, colourOnly ? nullptr : &renderer, variant, false);
      const ResolvedMaterial& state = *materialTable_[item.material];
      item.mesh = MeshIndex(c.mesh, s);
      item.program = static_cast<uint32_t>(state.program);
      item.variant = variant;
      item.transparent = state.transparent;
      item.source = static_cast<uint32_t>(sources_.size());
      item.key = DrawItem::MakeKey(index, state.queue, renderer.sortingOrder(), item.transparent,
                                   item.program, item.material, item.mesh, depth01);
      items_.push_back(item);
      Color tint = state.color;
      if (colourOnly && block.HasColor(colorId) && state.program != BuiltinProgram::Error)
        tint = block.GetColor(colorId);
      sources_.push_back({model, tint});
    }
  }
}

void RenderList::AddParticles(const Candidate& c, const Camera& camera, uint32_t index,
                              const Matrix4x4& view, float nearPlane, float range) {
  const auto& renderer = static_cast<const ParticleSystemRenderer&>(*c.renderer);
  const ParticleSystem& system = *renderer.system();
  const bool billboard = renderer.renderMode() == ParticleSystemRenderMode::Billboard;
  const Mesh* mesh = nullptr;
  if (!billboard) {
    if (renderer.renderMode() != ParticleSystemRenderMode::Mesh) return;
    mesh = renderer.mesh();
    if (!mesh || mesh->vertexCount() == 0 || mesh->subMeshCount() == 0) return;
  }
  ++stats_.particleSystems;
  const MaterialPropertyBlock& block = renderer.propertyBlock();
  const bool colourOnly = ColourOnly(block);
  const auto variant = colourOnly ? 0u : static_cast<uint32_t>(renderer.id().Value() | 1u);
  DrawItem item;
  item.camera = index;
  item.particles = true;
  item.material =
      MaterialIndex(renderer.sharedMaterial(), colourOnly ? nullptr : &renderer, variant, true);
  const ResolvedMaterial& state = *materialTable_[item.material];
  item.mesh = MeshIndex(mesh, -1);
  item.program = static_cast<uint32_t>(state.program);
  item.variant = variant;
  item.transparent = state.transparent;
  item.source = static_cast<uint32_t>(sources_.size());
  const Vector3 centre = view.MultiplyPoint3x4(c.bounds.center);
  item.key =
      DrawItem::MakeKey(index, state.queue, renderer.sortingOrder(), item.transparent, item.program,
                        item.material, item.mesh, (-centre.z - nearPlane) / range);
  items_.push_back(item);

  Color tint = state.color;
  if (colourOnly && block.HasColor(Ids().color)) tint = block.GetColor(Ids().color);
  // Everything in world space, so that systems that share a mesh and a material share a draw.
  const bool world = system.main().simulationSpace == ParticleSystemSimulationSpace::World;
  const Matrix4x4 model = world ? Matrix4x4::identity : system.simulationToWorldMatrix();
  const Vector3 scale = world ? Vector3::one : system.transform().lossyScale();
  const Quaternion rotation = billboard ? camera.transform().rotation()
                              : world   ? Quaternion::identity
                                        : system.transform().rotation();
  const ParticleBuffer& p = system.buffer();
  const auto count = static_cast<uint32_t>(system.particleCount());
  const auto first = static_cast<uint32_t>(particleStage_.size() / kParticleFloats);
  particleStage_.resize(particleStage_.size() + size_t{count} * kParticleFloats);
  float* out = particleStage_.data() + size_t{first} * kParticleFloats;
  for (uint32_t i = 0; i < count; ++i, out += kParticleFloats) {
    const Vector3 at = world ? Vector3{p.px[i], p.py[i], p.pz[i]}
                             : model.MultiplyPoint3x4({p.px[i], p.py[i], p.pz[i]});
    out[0] = at.x;
    out[1] = at.y;
    out[2] = at.z;
    out[3] = p.sx[i] * scale.x;
    out[4] = p.sy[i] * scale.y;
    out[5] = p.sz[i] * scale.z;
    out[6] = rotation.x;
    out[7] = rotation.y;
    out[8] = rotation.z;
    out[9] = rotation.w;
    out[10] = p.color[i].r * tint.r;
    out[11] = p.color[i].g * tint.g;
    out[12] = p.color[i].b * tint.b;
    out[13] = p.color[i].a * tint.a;
  }
  sources_.push_back({Matrix4x4::identity, tint, first, count});
}

void RenderList::Finish() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
  instanceData_.clear();
  particleData_.clear();
  for (size_t begin = 0; begin < items_.size();) {
    size_t end = begin + 1;
    while (end < items_.size() && items_[end].MergesWith(items_[begin]))
      ++end;
    const DrawItem& head = items_[begin];
    Draw draw;
    draw.camera = head.camera;
    draw.material = head.material;
    draw.mesh = head.mesh;
    draw.program = static_cast<BuiltinProgram>(head.program);
    draw.particles = head.particles;
    if (head.particles) {
      draw.first = static_cast<uint32_t>(particleData_.size() / kParticleFloats);
      for (size_t i = begin; i < end; ++i) {
        const Source& s = sources_[items_[i].source];
        const float* from = particleStage_.data() + size_t{s.first} * kParticleFloats;
        particleData_.insert(particleData_.end(), from, from + size_t{s.count} * kParticleFloats);
      }
      draw.count = static_cast<uint32_t>(particleData_.size() / kParticleFloats) - draw.first;
    } else {
      draw.first = static_cast<uint32_t>(instanceData_.size() / kInstanceFloats);
      draw.count = static_cast<uint32_t>(end - begin);
      instanceData_.resize(instanceData_.size() + (end - begin) * kInstanceFloats);
      float* out = instanceData_.data() + size_t{draw.first} * kInstanceFloats;
      for (size_t i = begin; i < end; ++i, out += kInstanceFloats) {
        const Source& s = sources_[items_[i].source];
        std::copy(&s.model.m00, &s.model.m00 + 16, out);
        out[16] = s.tint.r;
        out[17] = s.tint.g;
        out[18] = s.tint.b;
        out[19] = s.tint.a;
      }
    }
    draws_.push_back(draw);
    begin = end;
  }
}

}  // namespace engine
