/*
 * Swaps the filter between a referenced mesh and a copy it owns, moving the shared counter on at
 * each change.
 */
#include "engine/graphics/mesh_filter.h"

ENGINE_REGISTER_TYPE(engine::MeshFilter, "Engine.MeshFilter")

namespace engine {

MeshFilter::~MeshFilter() {
  ++assignments_;
}

void MeshFilter::SetSharedMesh(Mesh* mesh) {
  if (owned_ && owned_.get() == mesh) return;
  owned_.reset();
  mesh_ = mesh;
  ++assignments_;
}

Mesh* MeshFilter::mesh() {
  if (owned_) return owned_.get();
  Mesh* source = mesh_.Get();
  if (!source) return nullptr;
  owned_ = std::make_unique<Mesh>(*source);
  owned_->SetName(source->name() + " Instance");
  // The reference follows the copy, so it no longer points at the source mesh.
  mesh_ = owned_.get();
  ++assignments_;
  return owned_.get();
}

void MeshFilter::SetMesh(std::unique_ptr<Mesh> mesh) {
  mesh_ = mesh.get();
  owned_ = std::move(mesh);
  ++assignments_;
}

}  // namespace engine
