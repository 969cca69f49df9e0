// GpuMesh: a mesh's vertices and triangles in GL buffers, uploaded whole; the renderer uploads
// again only when the mesh's change counter moved. Vertex layout as BuiltinPrograms expects:
// 0 position, 1 normal, 2 colour (white when the mesh has none), 3 uv.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class GpuMesh {
 public:
  struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };
  struct Data {
    std::span<const Vector3> positions;
    std::span<const Vector3> normals;  ///< Empty, or one per position.
    std::span<const Color> colors;     ///< Empty, or one per position.
    std::span<const Vector2> uvs;      ///< Empty, or one per position.
    std::span<const uint32_t> indices;
    std::vector<SubMesh> subMeshes;  ///< Empty: one sub-mesh of every index.
  };

  GpuMesh();
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  /// Replaces the buffers' content. Indices past the vertices and attribute arrays of the wrong
  /// length are dropped (the attribute takes its default), never read out of bounds.
  void Upload(const Data& data);
  /// Binds the vertex array; the per-instance attributes are set up by the caller.
  void Bind() const;
  size_t subMeshCount() const { return subMeshes_.size(); }
  const SubMesh& subMesh(size_t i) const { return subMeshes_[i]; }
  uint64_t uploads() const { return uploads_; }

 private:
  unsigned vao_ = 0;
  unsigned buffers_[5] = {};  // positions, normals, colours, uvs, indices
  std::vector<SubMesh> subMeshes_;
  uint64_t uploads_ = 0;
};

}  // namespace engine
