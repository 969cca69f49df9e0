#include "engine/graphics/mesh_renderer.h"

#include "engine/core/game_object.h"

ENGINE_REGISTER_TYPE(engine::MeshRenderer, "Engine.MeshRenderer")

namespace engine {

MeshFilter* MeshRenderer::Filter() const {
  // Looked up again only when the one found before is gone.
  MeshFilter* filter = filter_.Get();
  if (!filter) {
    filter = gameObject().GetComponent<MeshFilter>();
    filter_ = filter;
  }
  return filter;
}

Mesh* MeshRenderer::drawnMesh() const {
  // One comparison stands in for the lookup while no filter changes; a null result is kept too,
  // until a filter is made or changed.
  if (meshFoundAt_ != MeshFilter::assignments()) {
    MeshFilter* filter = Filter();
    mesh_ = filter ? filter->sharedMesh() : nullptr;
    meshFoundAt_ = MeshFilter::assignments();
  }
  return mesh_.Get();
}

void MeshRenderer::FindLocalBounds() const {
  const Mesh* mesh = drawnMesh();
  localBounds_ = mesh ? mesh->bounds() : Bounds();
  boundsFoundAt_ = MeshFilter::assignments();
  boundsMeshesAt_ = Mesh::changes();
}

}  // namespace engine
