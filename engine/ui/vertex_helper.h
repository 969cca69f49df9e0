// VertexHelper: the mesh under construction while a graphic rebuilds. The graphic fills it
// (OnPopulateMesh), then every active mesh effect on its object may change it (ModifyMesh), then
// it becomes the graphic's mesh. Vertices and triangles are kept apart; the stream forms are a
// triangle list with three vertices per triangle, as effects that rewrite geometry want it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/color32.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_vertex.h"

namespace engine::ui {

class VertexHelper {
 public:
  void Clear();
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }

  /// Reads vertex `i` (unchanged `vertex` when out of range).
  void PopulateUIVertex(UIVertex& vertex, int i) const;
  /// Ignored when `i` is out of range.
  void SetUIVertex(const UIVertex& vertex, int i);

  void AddVert(const Vector3& position, const Color32& color, const Vector4& uv0);
  void AddVert(const UIVertex& vertex);
  /// Indices into the vertices; a triangle naming a vertex that does not exist when the mesh
  /// is filled is left out then.
  void AddTriangle(int idx0, int idx1, int idx2);
  /// Four corners in order (bottom-left, top-left, top-right, bottom-right for a rectangle):
  /// triangles (0, 1, 2) and (2, 3, 0).
  void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
  /// Appends vertices and triangles whose indices count from the first of `vertices`.
  void AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices);
  /// Appends a triangle list: every three vertices make one triangle.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& vertices);
  /// The mesh as a triangle list (replaces `stream`'s content).
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;

  /// Copies the mesh into `mesh`, leaving out triangles with indices out of range.
  void FillMesh(UIMesh& mesh) const;

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine::ui
