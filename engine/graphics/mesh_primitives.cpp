// The built-in shapes. Each face is laid out as seen from its front: `right` and `up` span it,
// so the corners bottom-left, top-left, top-right, bottom-right run clockwise.
#include "engine/graphics/mesh.h"

namespace engine {
namespace {

// Appends one square face: four corners of its own and two triangles. For normal (0,0,-1) and up
// (0,1,0), forward is (0,0,1) and right comes out as +x, so with size 1 around the origin the
// corners run (-0.5,-0.5), (-0.5,0.5), (0.5,0.5), (0.5,-0.5).
void AddFace(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv,
             std::vector<int32_t>& tris, const Vector3& center, const Vector3& normal,
             const Vector3& up, float size) {
  // Looking at the front means looking along -normal; right = Cross(up, forward).
  const Vector3 right = Vector3::Cross(up, -normal) * (size * 0.5f);
  const Vector3 u = up * (size * 0.5f);
  // Taken before the corners are pushed, so the indices count from this face's first vertex: a
  // second face has base 4 and gets 4,5,6 and 4,6,7.
  const auto base = static_cast<int32_t>(v.size());
  v.push_back(center - right - u);
  v.push_back(center - right + u);
  v.push_back(center + right + u);
  v.push_back(center + right - u);
  for (int i = 0; i < 4; ++i)
    n.push_back(normal);
  uv.push_back({0.0f, 0.0f});
  uv.push_back({0.0f, 1.0f});
  uv.push_back({1.0f, 1.0f});
  uv.push_back({1.0f, 0.0f});
  for (int32_t i : {0, 1, 2, 0, 2, 3})
    tris.push_back(base + i);
}

}  // namespace

// A type without a case leaves the arrays empty, and a mesh is still returned, not null.
std::unique_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
  auto mesh = std::make_unique<Mesh>();
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int32_t> tris;
  switch (type) {
    case PrimitiveType::Cube: {
      mesh->SetName("Cube");
      const Vector3 faces[6][2] = {
          {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
          {{1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}},
      };
      // Faces share no corners, so each keeps its own flat normal: 6 faces give 24 vertices and 36
      // indices. The normal times 0.5 is the face's centre.
      for (const auto& face : faces)
        AddFace(v, n, uv, tris, face[0] * 0.5f, face[0], face[1], 1.0f);
      break;
    }
    case PrimitiveType::Quad:
      mesh->SetName("Quad");
      AddFace(v, n, uv, tris, Vector3::zero, {0, 0, -1}, {0, 1, 0}, 1.0f);
      break;
    case PrimitiveType::Plane: {
      mesh->SetName("Plane");
      // Seen from above, right is +x and up is +z.
      constexpr int kCells = 10;
      for (int j = 0; j <= kCells; ++j) {
        for (int i = 0; i <= kCells; ++i) {
          v.push_back({-5.0f + static_cast<float>(i), 0.0f, -5.0f + static_cast<float>(j)});
          n.push_back(Vector3::up);
          uv.push_back({static_cast<float>(i) / kCells, static_cast<float>(j) / kCells});
        }
      }
      // Vertices lie row by row, 11 to a row, so at(3, 2) is 2 * 11 + 3 = 25. The first cell has
      // bl 0, tl 11, tr 12, br 1.
      auto at = [](int i, int j) { return static_cast<int32_t>(j * (kCells + 1) + i); };
      for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
          const int32_t bl = at(i, j), tl = at(i, j + 1), tr = at(i + 1, j + 1), br = at(i + 1, j);
          for (int32_t k : {bl, tl, tr, bl, tr, br})
            tris.push_back(k);
        }
      }
      break;
    }
  }
  mesh->SetVertices(std::move(v));
  mesh->SetNormals(std::move(n));
  mesh->SetUVs(std::move(uv));
  mesh->SetTriangles(std::move(tris));
  return mesh;
}

}  // namespace engine
