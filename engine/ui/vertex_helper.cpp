/*
 * Collects vertices and triangle indices in two lists and hands them out as an indexed mesh or as
 * a flat triangle stream. The append methods take the vertex count before adding, so new triangles
 * point at their own vertices whatever the lists already hold. Indices are stored unchecked and
 * tested against the vertex count when the mesh is read out.
 */
#include "engine/ui/vertex_helper.h"

#include <cstddef>

namespace engine::ui {

void VertexHelper::Clear() {
  vertices_.clear();
  indices_.clear();
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const {
  if (i >= 0 && i < currentVertCount()) vertex = vertices_[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
  if (i >= 0 && i < currentVertCount()) vertices_[static_cast<size_t>(i)] = vertex;
}

void VertexHelper::AddVert(const Vector3& position, const Color32& color, const Vector4& uv0) {
  vertices_.push_back({position, color, uv0});
}

void VertexHelper::AddVert(const UIVertex& vertex) {
  vertices_.push_back(vertex);
}

void VertexHelper::AddTriangle(int idx0, int idx1, int idx2) {
  indices_.insert(indices_.end(), {idx0, idx1, idx2});
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
  const int first = currentVertCount();
  for (const UIVertex& v : quad)
    AddVert(v);
  // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way. With 8
  // vertices present, the quad adds (8, 9, 10) and (10, 11, 8).
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& vertices,
                                     const std::vector<int>& indices) {
  const int first = currentVertCount();
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  // One or two indices left over at the end make no triangle and are ignored. Writing i + 2 on the
  // left avoids the unsigned wrap that size() - 2 would give on a short list.
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    AddTriangle(first + indices[i], first + indices[i + 1], first + indices[i + 2]);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& vertices) {
  const int first = currentVertCount();
  // Vertices that do not complete a triangle are not copied: of 8, the first 6 are taken.
  const size_t whole = vertices.size() - vertices.size() % 3;
  vertices_.insert(vertices_.end(), vertices.begin(),
                   vertices.begin() + static_cast<std::ptrdiff_t>(whole));
  for (int i = 0; i < static_cast<int>(whole); i += 3)
    AddTriangle(first + i, first + i + 1, first + i + 2);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  // Shared vertices are repeated, one per index: a quad's 4 vertices become 6 in the stream.
  stream.reserve(indices_.size());
  const int count = currentVertCount();
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    stream.push_back(vertices_[static_cast<size_t>(a)]);
    stream.push_back(vertices_[static_cast<size_t>(b)]);
    stream.push_back(vertices_[static_cast<size_t>(c)]);
  }
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
  // All vertices are copied, even those of skipped triangles, so the indices need no renumbering.
  mesh.vertices = vertices_;
  mesh.indices.clear();
  mesh.indices.reserve(indices_.size());
  const int count = currentVertCount();
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    mesh.indices.insert(mesh.indices.end(), {static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                                             static_cast<uint32_t>(c)});
  }
}

}  // namespace engine::ui
