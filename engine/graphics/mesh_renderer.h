// MeshRenderer: draws the mesh of its object's MeshFilter, sub-mesh i with material i (the last
// material for sub-meshes beyond the list). Its bounds are the mesh's bounds through the
// transform; without a filter or a mesh, an empty box at the object's position.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/transform_node.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
  ENGINE_TYPE(MeshRenderer, Renderer)

 public:
  MeshRenderer() = default;

  /// Inline and without a visit to the mesh while no filter and no mesh anywhere changed: the
  /// culling of every frame reads it for every piece of every building.
  Bounds bounds() const override {
    return CachedLocalBounds().TransformedBy(transformNode().localToWorld());
  }
  Bounds localBounds() const override { return CachedLocalBounds(); }
  /// The mesh drawn: the sibling filter's shared mesh, or null.
  Mesh* drawnMesh() const;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
  }

 private:
  MeshFilter* Filter() const;
  const Bounds& CachedLocalBounds() const {
    if (boundsFoundAt_ != MeshFilter::assignments() || boundsMeshesAt_ != Mesh::changes())
      FindLocalBounds();
    return localBounds_;
  }
  void FindLocalBounds() const;
  mutable Ref<MeshFilter> filter_;
  // The filter's mesh as last found, while no filter anywhere has changed since.
  mutable Ref<Mesh> mesh_;
  mutable uint64_t meshFoundAt_ = 0;
  mutable Bounds localBounds_;
  mutable uint64_t boundsFoundAt_ = 0;
  mutable uint64_t boundsMeshesAt_ = 0;
};

}  // namespace engine
