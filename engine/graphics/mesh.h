// Mesh: triangles over vertices with normals, texture coordinates and colours, in sub-meshes
// (one per material of a renderer). Front faces wind clockwise as seen from the front (the
// left-handed convention: the face normal is Cross(b - a, c - a)). The bounds are recomputed
// from the vertices at every change of them; `version` moves on at every change, which the
// render back-end compares to upload again.
//
// In content: an OBJ file ("Meshes/Tower" is Meshes/Tower.obj, with its MTL colours), or
// {"type": "Engine.Mesh", "primitive": "Cube"} for a built-in shape, or explicit lists
// ("vertices", "normals", "uv", "colors", "subMeshes": [[0, 1, 2, ...]]).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/type_registration.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

/// The built-in shapes: a cube of size 1, a quad of size 1 in the xy plane facing -z, and a
/// plane of 10 x 10 in the xz plane facing up (11 x 11 vertices).
enum class PrimitiveType : int32_t { Cube = 3, Plane = 4, Quad = 5 };

class Mesh : public DataAsset {
  ENGINE_TYPE(Mesh, DataAsset)

 public:
  Mesh() = default;
  /// A copy of every list and the name (a renderer's own instance of a shared mesh).
  explicit Mesh(const Mesh& source);
  ~Mesh() override { ++changes_; }
  static std::unique_ptr<Mesh> CreatePrimitive(PrimitiveType type);

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& normals() const { return normals_; }
  void SetNormals(std::vector<Vector3> normals);
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUVs(std::vector<Vector2> uv);
  const std::vector<Color>& colors() const { return colors_; }
  void SetColors(std::vector<Color> colors);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  /// Adds empty sub-meshes or drops the last ones.
  void SetSubMeshCount(int count);
  /// Every sub-mesh's triangles, in order.
  std::vector<int32_t> triangles() const;
  /// Replaces everything with one sub-mesh.
  void SetTriangles(std::vector<int32_t> triangles);
  const std::vector<int32_t>& GetTriangles(int subMesh) const;
  /// Sets one sub-mesh (added when missing). Indices outside the vertices or a count that is
  /// not a multiple of 3 are refused (logged) and change nothing.
  bool SetTriangles(std::vector<int32_t> triangles, int subMesh);

  const Bounds& bounds() const { return bounds_; }
  /// Sets the bounds until the vertices next change.
  void SetBounds(const Bounds& bounds);
  void RecalculateBounds();
  /// Smooth normals: each vertex gets the area-weighted mean of its faces' normals.
  void RecalculateNormals();
  void Clear();

  uint64_t version() const { return version_; }
  /// Moves on whenever any mesh changes or is freed, so a renderer can keep the bounds it read
  /// until then without visiting its mesh.
  static uint64_t changes() { return changes_; }

  template <class V>
  void Fields(V& v) {
    v("primitive", primitive_);
    v("vertices", vertices_);
    v("normals", normals_);
    v("uv", uv_);
    v("colors", colors_);
    v("subMeshes", subMeshes_);
  }
  /// Builds the primitive named in content and checks the lists read from content.
  void Awake() override;

 private:
  void Changed() {
    ++version_;
    ++changes_;
  }
  bool ValidIndices(const std::vector<int32_t>& triangles) const;

  std::string primitive_;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<std::vector<int32_t>> subMeshes_;
  Bounds bounds_;
  uint64_t version_ = 1;
  static inline uint64_t changes_ = 0;
};

}  // namespace engine
