#include "engine/graphics/obj_mesh_reader.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/core/regular_file.h"
#include "engine/core/resource_file_loaders.h"

namespace engine {
namespace {

std::unique_ptr<DataAsset> LoadObjFile(const std::filesystem::path& file, bool strict,
                                       std::string& error) {
  const RegularFileRead read = ReadRegularFile(file, kMaxContentFileBytes);
  if (!read.Ok()) {
    error = "cannot read the file: " + read.Describe(kMaxContentFileBytes);
    return nullptr;
  }
  // Material libraries may sit anywhere in the content, never outside it.
  const Engine* engine = Engine::Current();
  return ReadObjMesh(read.bytes, file.parent_path(), strict, error,
                     engine ? engine->contentRoot() : file.parent_path());
}

const bool kObjRegistered = [] {
  RegisterResourceFileLoader(".obj", &LoadObjFile);
  return true;
}();

// Strips line ends from the back of the loader's messages; those between several messages stay.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return text;
}

bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folderEnd == folder.end() || (std::next(folderEnd) == folder.end() && folderEnd->empty());
}

// Reads "mtllib" files only from regular files inside `root` and up to a size limit: a path
// that leads elsewhere (../../dev/zero, a FIFO) is reported as a missing library.
class ContentMaterialReader final : public tinyobj::MaterialReader {
 public:
  ContentMaterialReader(std::filesystem::path directory, std::filesystem::path root)
      : directory_(std::move(directory)), root_(std::move(root)) {}

  bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                  std::map<std::string, int>* materialIds, std::string* warning,
                  std::string* err) override {
    const auto refuse = [&](const std::string& why) {
      if (warning) *warning += "material library \"" + name + "\" " + why + "\n";
      return false;
    };
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::weakly_canonical(root_, ec);
    if (ec) return refuse("cannot be looked for: " + ec.message());
    const std::filesystem::path file =
        std::filesystem::weakly_canonical(directory_ / std::filesystem::path(name), ec);
    if (ec || !Inside(file, root)) return refuse("is outside the content folder");
    constexpr std::size_t kMaxLibraryBytes = std::size_t{4} << 20;
    const RegularFileRead read = ReadRegularFile(file, kMaxLibraryBytes);
    if (!read.Ok()) return refuse("cannot be read: " + read.Describe(kMaxLibraryBytes));
    std::istringstream text(read.bytes);
    tinyobj::LoadMtl(materialIds, materials, &text, warning, err);
    return true;
  }

 private:
  std::filesystem::path directory_;
  std::filesystem::path root_;
};
}  // namespace

std::unique_ptr<Mesh> ReadObjMesh(const std::string& objText,
                                  const std::filesystem::path& mtlDirectory, bool strict,
                                  std::string& error, const std::filesystem::path& mtlRoot) {
  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warning, failure;
  std::istringstream objStream(objText);
  // Without a directory, "mtllib" lines find nothing, which the reader reports as a warning.
  ContentMaterialReader mtlReader(mtlDirectory, mtlRoot.empty() ? mtlDirectory : mtlRoot);
  const bool ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &failure, &objStream,
                                   mtlDirectory.empty() ? nullptr : &mtlReader,
                                   /*triangulate=*/true, /*default_vcols_fallback=*/false);
  if (!ok || !failure.empty()) {
    error = Trimmed(failure.empty() ? "not a readable OBJ file" : failure);
    return nullptr;
  }
  if (strict && !warning.empty()) {
    error = Trimmed(warning);
    return nullptr;
  }

  // One vertex per distinct (position, normal, uv, material) corner.
  using Key = std::tuple<int, int, int, int>;
  std::map<Key, int32_t> vertexOf;
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::map<int, std::vector<int32_t>> trianglesByMaterial;
  const bool hasNormals = !attrib.normals.empty();
  const bool hasUVs = !attrib.texcoords.empty();
  bool allNormals = true;

  for (const tinyobj::shape_t& shape : shapes) {
    const auto& mesh = shape.mesh;
    size_t offset = 0;
    for (size_t f = 0; f < mesh.num_face_vertices.size(); ++f) {
      const size_t count = mesh.num_face_vertices[f];
      const int material = f < mesh.material_ids.size() ? mesh.material_ids[f] : -1;
      if (count != 3) {
        offset += count;
        continue;
      }
      int32_t corner[3];
      for (size_t k = 0; k < 3; ++k) {
        const tinyobj::index_t& idx = mesh.indices[offset + k];
        if (idx.vertex_index < 0 ||
            static_cast<size_t>(idx.vertex_index) * 3 + 2 >= attrib.vertices.size()) {
          error = "a face refers to a vertex that does not exist";
          return nullptr;
        }
        const Key key{idx.vertex_index, idx.normal_index, idx.texcoord_index, material};
        auto found = vertexOf.find(key);
        if (found != vertexOf.end()) {
          corner[k] = found->second;
          continue;
        }
        const auto vi = static_cast<size_t>(idx.vertex_index) * 3;
        positions.push_back(
            {-attrib.vertices[vi], attrib.vertices[vi + 1], attrib.vertices[vi + 2]});
        if (idx.normal_index >= 0 &&
            static_cast<size_t>(idx.normal_index) * 3 + 2 < attrib.normals.size()) {
          const auto ni = static_cast<size_t>(idx.normal_index) * 3;
          normals.push_back({-attrib.normals[ni], attrib.normals[ni + 1], attrib.normals[ni + 2]});
        } else {
          normals.push_back(Vector3::zero);
          allNormals = false;
        }
        if (idx.texcoord_index >= 0 &&
            static_cast<size_t>(idx.texcoord_index) * 2 + 1 < attrib.texcoords.size()) {
          const auto ti = static_cast<size_t>(idx.texcoord_index) * 2;
          uvs.push_back({attrib.texcoords[ti], attrib.texcoords[ti + 1]});
        } else {
          uvs.push_back({0.0f, 0.0f});
        }
        Color color = Color::white;
        if (material >= 0 && static_cast<size_t>(material) < materials.size()) {
          const auto& m = materials[static_cast<size_t>(material)];
          color = {m.diffuse[0], m.diffuse[1], m.diffuse[2], m.dissolve};
        }
        colors.push_back(color);
        const auto index = static_cast<int32_t>(positions.size() - 1);
        vertexOf.emplace(key, index);
        corner[k] = index;
      }
      // Mirroring x turns the winding round; reversing it keeps the front in front.
      auto& tris = trianglesByMaterial[material];
      tris.push_back(corner[0]);
      tris.push_back(corner[2]);
      tris.push_back(corner[1]);
      offset += count;
    }
  }

  auto result = std::make_unique<Mesh>();
  result->SetVertices(std::move(positions));
  result->SetColors(std::move(colors));
  if (hasUVs) result->SetUVs(std::move(uvs));
  result->SetSubMeshCount(static_cast<int>(trianglesByMaterial.size()));
  int sub = 0;
  for (auto& [material, tris] : trianglesByMaterial)
    result->SetTriangles(std::move(tris), sub++);
  if (hasNormals && allNormals)
    result->SetNormals(std::move(normals));
  else
    result->RecalculateNormals();
  return result;
}

}  // namespace engine
