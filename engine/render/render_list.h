// RenderList: what the cameras of one frame draw, as plain data and without GL, so that its
// order and batching can be tested on their own. It reads the world and changes none of it:
// the enabled renderers come from their registry (Renderer::ForEachEnabled), each renderer's
// bounds are taken once a frame, each camera keeps what its frustum sees, and each material's
// state is resolved once per version of the material (MaterialCache). Finish sorts every
// camera's items by their keys (DrawItem) and merges neighbours that may share one instanced
// draw, mesh instances and particles alike, with their per-instance data packed in draw order.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/core/ref.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/builtin_program.h"
#include "engine/render/draw_item.h"

namespace engine {

class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;
class Renderer;

/// What a material is resolved for: each takes its own programs.
enum class DrawnAs : uint8_t { Mesh, Particles, Sky };

/// How a material draws, as the back-end needs it.
struct ResolvedMaterial {
  BuiltinProgram program = BuiltinProgram::Error;
  bool transparent = false;
  BlendMode blend = BlendMode::Opaque;
  bool zWrite = true;
  int32_t queue = RenderQueue::Geometry;
  Color color = Color::white;  ///< "_Color"; the sky's "_Color1" (ground)
  Color color2 = Color::gray;  ///< The sky's "_Color2" (top)
  float cut = 0.0f;
  Vector4 cutDirection{0.0f, 1.0f, 0.0f, 0.0f};
  /// "_MainTex": the slot's texture when it names one (gone: magenta), else the shader's
  /// declared default by name, else (empty name) white.
  bool namesTexture = false;
  Ref<Texture> texture;
  std::string defaultTexture;
  Vector4 textureST{1.0f, 1.0f, 0.0f, 0.0f};  ///< its scale (x, y) and offset (z, w)
  ObjectId materialId;                        ///< For the messages of what cannot be sampled.
  std::string materialName;
};

/// Material states by material (and by renderer, for a property block that sets more than the
/// colour), resolved again only when the material, its shader or the renderer changes.
/// Missing properties and shaders that cannot draw are logged once per material.
class MaterialCache {
 public:
  /// `builtPrograms`: one bit per BuiltinProgram that the back-end can draw with.
  void SetBuiltPrograms(uint32_t builtPrograms) { built_ = builtPrograms; }
  /// `owner` carries the property block, or is null when it has none that matters.
  const ResolvedMaterial& Resolve(const Material* material, const Renderer* owner, DrawnAs use);
  /// Forgets the states of freed materials and renderers.
  void EvictFreed();
  bool LogOnce(uint64_t id, const std::string& what) { return logged_.emplace(id, what).second; }

 private:
  struct Key {
    ObjectId material, owner;
    DrawnAs use;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<uint64_t>()(k.material.Value() * 0x9e3779b97f4a7c15ull ^
                                   (k.owner.Value() << 2) ^ static_cast<uint64_t>(k.use));
    }
  };
  struct Entry {
    uint64_t materialVersion = 0, ownerVersion = 0;
    const Shader* shader = nullptr;
    // What of the shader the state depends on (a shared shader may change).
    std::string program;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    int32_t queue = 0;
    ResolvedMaterial state;
  };
  ResolvedMaterial Make(const Material* material, const MaterialPropertyBlock* block, DrawnAs use);

  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::set<std::pair<uint64_t, std::string>> logged_;
  uint32_t built_ = ~0u;
  ResolvedMaterial none_ = NoMaterial();

  static ResolvedMaterial NoMaterial() {
    ResolvedMaterial magenta;
    magenta.color = {1.0f, 0.0f, 1.0f, 1.0f};
    return magenta;
  }
};

class RenderList {
 public:
  /// One instanced draw: `count` instances from `first` of the mesh instances (20 floats each:
  /// model matrix, tint) or, for particles, of the particle instances (kParticleFloats each).
  struct Draw {
    uint32_t camera = 0;
    uint32_t material = 0;
    uint32_t mesh = 0;  ///< Into meshes(); for particles a mesh or the square (null Mesh).
    BuiltinProgram program = BuiltinProgram::Error;
    bool particles = false;
    uint32_t first = 0, count = 0;
  };
  struct MeshEntry {
    const Mesh* mesh = nullptr;  ///< Null: the unit square billboards are drawn with.
    int32_t subMesh = -1;        ///< -1: every sub-mesh at once (particle meshes).
  };
  struct Stats {
    int32_t renderers = 0, culled = 0, particleSystems = 0;
  };
  /// Per particle: world centre, world size, world rotation, colour (tint included).
  static constexpr size_t kParticleFloats = 14;
  static constexpr size_t kInstanceFloats = 20;

  explicit RenderList(MaterialCache& materials) : materials_(materials) {}

  /// Starts a frame: takes the enabled renderers and their bounds (none without `cameras`).
  void Begin(bool cameras = true);
  /// Adds what `camera` sees; `index` is its place in the frame's drawing order.
  void AddCamera(const Camera& camera, uint32_t index);
  /// Sorts, merges and packs; afterwards the draws are in drawing order.
  void Finish();

  const std::vector<DrawItem>& items() const { return items_; }
  const std::vector<Draw>& draws() const { return draws_; }
  const ResolvedMaterial& material(uint32_t index) const { return *materialTable_[index]; }
  const MeshEntry& mesh(uint32_t index) const { return meshTable_[index]; }
  const std::vector<float>& instanceData() const { return instanceData_; }
  const std::vector<float>& particleData() const { return particleData_; }
  const Stats& stats() const { return stats_; }

 private:
  struct Candidate {
    const Renderer* renderer;
    Bounds bounds;
    const Mesh* mesh;  // mesh renderers: their mesh; particle renderers: null
    bool particles;
  };
  struct Source {
    Matrix4x4 model;  // mesh items
    Color tint;
    uint32_t first = 0, count = 0;  // particle items: their run in particleStage_
  };
  uint32_t MaterialIndex(const Material* material, const Renderer* owner, uint32_t variant,
                         bool particles);
  uint32_t MeshIndex(const Mesh* mesh, int32_t subMesh);
  void AddParticles(const Candidate& c, const Camera& camera, uint32_t index, const Matrix4x4& view,
                    float nearPlane, float range);

  MaterialCache& materials_;
  std::vector<Candidate> candidates_;
  std::vector<DrawItem> items_;
  std::vector<Source> sources_;  // parallel to items_ before sorting (DrawItem::source)
  std::vector<Draw> draws_;
  struct MaterialKey {
    const Material* material;
    uint32_t variant;
    bool particles;
    bool operator==(const MaterialKey&) const = default;
  };
  struct MaterialKeyHash {
    size_t operator()(const MaterialKey& k) const {
      return std::hash<const void*>()(k.material) ^ (size_t{k.variant} << 1) ^ k.particles;
    }
  };
  std::unordered_map<MaterialKey, uint32_t, MaterialKeyHash> materialIndex_;
  std::vector<const ResolvedMaterial*> materialTable_;
  struct MeshKeyHash {
    size_t operator()(const std::pair<const Mesh*, int32_t>& k) const {
      return std::hash<const void*>()(k.first) ^ static_cast<size_t>(k.second + 1);
    }
  };
  std::unordered_map<std::pair<const Mesh*, int32_t>, uint32_t, MeshKeyHash> meshIndex_;
  std::vector<MeshEntry> meshTable_;
  std::vector<float> particleStage_;  // per camera and system, in the order they were added
  std::vector<float> instanceData_;
  std::vector<float> particleData_;
  Stats stats_;
};

}  // namespace engine
