/*
 * Holds the vertex and triangle lists of a mesh and keeps the bounds and version in step with
 * them. Mutators end in Changed, directly or through RecalculateBounds, so `version_` moves after
 * the data does. Triangles are checked against the vertices present at that moment, so vertices
 * must be set before the triangles that use them. Content takes another path: the lists are filled
 * directly and Awake then checks the triangles and derives the bounds.
 */
#include "engine/graphics/mesh.h"

#include "engine/log/log.h"

ENGINE_REGISTER_TYPE(engine::Mesh, "Engine.Mesh")

namespace engine {

// Bounds are copied, not recomputed, so a box given through SetBounds survives. `primitive_` stays
// empty and the version starts again at 1.
Mesh::Mesh(const Mesh& source)
    : DataAsset(),
      vertices_(source.vertices_),
      normals_(source.normals_),
      uv_(source.uv_),
      colors_(source.colors_),
      subMeshes_(source.subMeshes_),
      bounds_(source.bounds_) {
  SetName(source.name());
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  // Also steps the version, so no separate Changed is needed. A box set earlier through SetBounds
  // is lost here.
  RecalculateBounds();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  normals_ = std::move(normals);
  Changed();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  Changed();
}

void Mesh::SetSubMeshCount(int count) {
  subMeshes_.resize(static_cast<size_t>(count < 0 ? 0 : count));
  Changed();
}

std::vector<int32_t> Mesh::triangles() const {
  std::vector<int32_t> all;
  for (const auto& sub : subMeshes_)
    all.insert(all.end(), sub.begin(), sub.end());
  return all;
}

void Mesh::SetTriangles(std::vector<int32_t> triangles) {
  // An empty list passes the check and leaves one empty sub-mesh, not zero sub-meshes.
  if (!ValidIndices(triangles)) return;
  subMeshes_.clear();
  subMeshes_.push_back(std::move(triangles));
  Changed();
}

const std::vector<int32_t>& Mesh::GetTriangles(int subMesh) const {
  // Static, so the reference returned for a bad index stays valid after the call.
  static const std::vector<int32_t> kNone;
  if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
  return subMeshes_[static_cast<size_t>(subMesh)];
}

bool Mesh::SetTriangles(std::vector<int32_t> triangles, int subMesh) {
  if (subMesh < 0) {
    Log::Error("Mesh '" + name() + "': sub-mesh index " + std::to_string(subMesh) + " is negative");
    return false;
  }
  if (!ValidIndices(triangles)) return false;
  // Setting sub-mesh 3 of a mesh that has one grows the list to four and leaves 1 and 2 empty.
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
  subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
  Changed();
  return true;
}

bool Mesh::ValidIndices(const std::vector<int32_t>& triangles) const {
  if (triangles.size() % 3 != 0) {
    Log::Error("Mesh '" + name() + "': " + std::to_string(triangles.size()) +
               " triangle indices is not a multiple of 3");
    return false;
  }
  for (int32_t index : triangles) {
    if (index < 0 || index >= vertexCount()) {
      Log::Error("Mesh '" + name() + "': triangle index " + std::to_string(index) +
                 " is outside the " + std::to_string(vertexCount()) + " vertices");
      return false;
    }
  }
  return true;
}

void Mesh::SetBounds(const Bounds& bounds) {
  bounds_ = bounds;
  Changed();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
  } else {
    // Starting from a real vertex keeps the origin out of the box: x values 2 and 5 give 2..5, not
    // 0..5.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& p : vertices_) {
      lo = Vector3::Min(lo, p);
      hi = Vector3::Max(hi, p);
    }
    bounds_.SetMinMax(lo, hi);
  }
  Changed();
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(vertices_.size(), Vector3::zero);
  for (const auto& sub : subMeshes_) {
    // Written as `i + 2 < size` because `size - 2` would wrap round for an empty list, the sizes
    // being unsigned.
    for (size_t i = 0; i + 2 < sub.size(); i += 3) {
      const auto a = static_cast<size_t>(sub[i]), b = static_cast<size_t>(sub[i + 1]),
                 c = static_cast<size_t>(sub[i + 2]);
      // Unnormalised, so larger faces weigh more.
      const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      // The cross product's length is twice the triangle's area: right triangles with legs of 2
      // and of 1 give lengths 4 and 1, so the first pulls a shared vertex four times as hard.
      sums[a] += n;
      sums[b] += n;
      sums[c] += n;
    }
  }
  for (Vector3& n : sums)
    n = n.normalized();
  normals_ = std::move(sums);
  Changed();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  subMeshes_.clear();
  bounds_ = Bounds();
  Changed();
}

void Mesh::Awake() {
  if (!primitive_.empty()) {
    PrimitiveType type;
    if (primitive_ == "Cube") {
      type = PrimitiveType::Cube;
    } else if (primitive_ == "Quad") {
      type = PrimitiveType::Quad;
    } else if (primitive_ == "Plane") {
      type = PrimitiveType::Plane;
    } else {
      Log::Error("Mesh '" + name() + "': unknown primitive \"" + primitive_ +
                 "\" (Cube, Quad or Plane)");
      return;
    }
    // The shape's lists replace any that were read from content beside the primitive's name.
    std::unique_ptr<Mesh> built = CreatePrimitive(type);
    vertices_ = built->vertices_;
    normals_ = built->normals_;
    uv_ = built->uv_;
    colors_ = built->colors_;
    subMeshes_ = built->subMeshes_;
  }
  for (const auto& sub : subMeshes_) {
    if (!ValidIndices(sub)) {
      // One bad list drops all sub-meshes. The loop must stop here, as clearing invalidates its
      // iterators.
      subMeshes_.clear();
      break;
    }
  }
  const size_t n = vertices_.size();
  if ((!normals_.empty() && normals_.size() != n) || (!uv_.empty() && uv_.size() != n) ||
      (!colors_.empty() && colors_.size() != n)) {
    Log::Error("Mesh '" + name() + "': normals, uv and colors must be empty or one per vertex");
  }
  // Comes last, when the vertices are final; Fields reads no bounds, so they have to be derived
  // here.
  RecalculateBounds();
}

}  // namespace engine
