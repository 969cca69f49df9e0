// ParticleSystemRenderer: how the ParticleSystem on the same object is drawn:
// each live particle as a camera-facing square of its size, or as the
// renderer's mesh scaled by its 3D size, with the renderer's material and
// property block (from Renderer). Nothing here draws.
//
// World bounds cover every particle the system holds (kept expired ones
// included): a mesh particle by the mesh's box scaled by its size, a square by
// the sphere it may turn in. Without a system or particles, an empty box at the
// object's position.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_enums.h"

namespace engine {

class ParticleSystemRenderer : public Renderer {
  ENGINE_TYPE(ParticleSystemRenderer, Renderer)

 public:
  ParticleSystemRenderer() = default;

  ParticleSystemRenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(ParticleSystemRenderMode mode);
  /// The mesh of the Mesh render mode; may be null (then nothing is drawn).
  Mesh* mesh() const { return mesh_.Get(); }
  void SetMesh(Mesh* mesh);

  /// The system drawn: the first ParticleSystem of this object, or null.
  ParticleSystem* system() const;

  Bounds bounds() const override;
  /// The particles' box in the system's simulation space.
  Bounds localBounds() const override;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("renderMode", renderMode_);
    v("mesh", mesh_);
  }

 private:
  ParticleSystemRenderMode renderMode_ = ParticleSystemRenderMode::Billboard;
  Ref<Mesh> mesh_;
  mutable Ref<ParticleSystem> system_;
  /// What the simulation-space box was derived from; the box is kept while all
  /// of it holds.
  struct CacheKey {
    uint64_t system = 0, particles = 0, mesh = 0, meshVersion = 0;
    ParticleSystemRenderMode mode = ParticleSystemRenderMode::None;
    bool operator==(const CacheKey&) const = default;
  };
  /// The simulation-space box of the particles; false when there is none.
  bool ParticleBox(Bounds& box) const;

  mutable CacheKey cacheKey_;
  mutable bool cacheValid_ = false;
  mutable Bounds cache_;
};

}  // namespace engine
