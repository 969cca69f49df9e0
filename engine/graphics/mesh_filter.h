// MeshFilter: hands a mesh to the MeshRenderer of its object. `sharedMesh` is the mesh as
// assigned (usually an asset shared with other objects); `mesh` gives this filter's own copy,
// made on first use and owned by the filter, which sharedMesh then reads too. Assigning a
// shared mesh drops the copy.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/mesh.h"

namespace engine {

class MeshFilter : public Component {
  ENGINE_TYPE(MeshFilter, Component)

 public:
  MeshFilter() { ++assignments_; }
  ~MeshFilter() override;

  /// Moves on whenever any filter is made, freed or given another mesh, so a renderer can keep
  /// the mesh it found until then without asking its filter at every read.
  static uint64_t assignments() { return assignments_; }

  Mesh* sharedMesh() const { return owned_ ? owned_.get() : mesh_.Get(); }
  void SetSharedMesh(Mesh* mesh);
  /// This filter's own copy, made on first use; null without a mesh.
  Mesh* mesh();
  void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }
  /// The filter takes ownership (a mesh built in code).
  void SetMesh(std::unique_ptr<Mesh> mesh);

  template <class V>
  void Fields(V& v) {
    v("mesh", mesh_);
    ++assignments_;  // a reader may have set it
  }

 private:
  static inline uint64_t assignments_ = 0;
  Ref<Mesh> mesh_;
  std::unique_ptr<Mesh> owned_;
};

}  // namespace engine
