/*
 * Computes the box that encloses a system's particles and gives it out in the simulation's own
 * frame or in world space. Both bounds methods go through ParticleBox, which walks the particle
 * buffer only when the system, its particles version, the drawn mesh or the render mode differs
 * from the cached key. The cache and the system reference are mutable, so const queries rewrite
 * them.
 */
#include "engine/particles/particle_system_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

ENGINE_REGISTER_TYPE(engine::ParticleSystemRenderer, "Engine.ParticleSystemRenderer")

namespace engine {

void ParticleSystemRenderer::SetRenderMode(ParticleSystemRenderMode mode) {
  renderMode_ = mode;
}

void ParticleSystemRenderer::SetMesh(Mesh* mesh) {
  mesh_ = mesh;
}

ParticleSystem* ParticleSystemRenderer::system() const {
  if (!system_) system_ = gameObject().GetComponent<ParticleSystem>();
  return system_.Get();
}

bool ParticleSystemRenderer::ParticleBox(Bounds& box) const {
  const ParticleSystem* source = system();
  if (!source || source->particleCount() == 0) return false;
  // The mesh counts only in Mesh mode, so changing an unused mesh keeps the cached box.
  const Mesh* drawn = renderMode_ == ParticleSystemRenderMode::Mesh ? mesh_.Get() : nullptr;
  const CacheKey key{source->GetInstanceID(), source->particlesVersion(),
                     drawn ? drawn->GetInstanceID() : 0, drawn ? drawn->version() : 0, renderMode_};
  if (cacheValid_ && key == cacheKey_) {
    box = cache_;
    return true;
  }

  const ParticleBuffer& p = source->buffer();
  const int32_t count = source->particleCount();
  // Each particle's reach from its position: the mesh's box times its size, or
  // the radius a square of its size sweeps as it turns to face the camera.
  const Bounds unit = drawn ? drawn->bounds() : Bounds{};
  // Inverted limits let the first particle set both ends; at least one exists here.
  float lo[3] = {INFINITY, INFINITY, INFINITY};
  float hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (int32_t i = 0; i < count; ++i) {
    const Vector3 size{p.sx[i], p.sy[i], p.sz[i]};
    Vector3 center{p.px[i], p.py[i], p.pz[i]};
    Vector3 reach;
    if (drawn) {
      center = center + Vector3::Scale(unit.center, size);
      // A negative size mirrors the mesh; without abs the reach would turn negative and swap the
      // ends.
      reach = Vector3::Scale(unit.extents, {std::abs(size.x), std::abs(size.y), std::abs(size.z)});
    } else if (renderMode_ == ParticleSystemRenderMode::Billboard) {
      // Half the square's diagonal: a size of 3 by 4 gives 0.5 * 5 = 2.5.
      const float r = 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
      reach = {r, r, r};
    }
    for (int axis = 0; axis < 3; ++axis) {
      lo[axis] = std::min(lo[axis], center[axis] - reach[axis]);
      hi[axis] = std::max(hi[axis], center[axis] + reach[axis]);
    }
  }
  cache_.SetMinMax({lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]});
  cacheKey_ = key;
  cacheValid_ = true;
  box = cache_;
  return true;
}

Bounds ParticleSystemRenderer::localBounds() const {
  Bounds box;
  return ParticleBox(box) ? box : Bounds{};
}

Bounds ParticleSystemRenderer::bounds() const {
  Bounds box;
  if (!ParticleBox(box)) return Bounds(transform().position(), Vector3::zero);
  const ParticleSystem& source = *system();
  // World-space particles are stored in world coordinates already, so transforming their box would
  // move it twice.
  if (source.main().simulationSpace == ParticleSystemSimulationSpace::World) return box;
  return box.TransformedBy(source.simulationToWorldMatrix());
}

}  // namespace engine
