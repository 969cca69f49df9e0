#include "engine/graphics/mesh.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/resources.h"
#include "engine/graphics/obj_mesh_reader.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Mesh;
using engine::PrimitiveType;
using engine::Vector3;

// Compares each axis on its own, so a failure names the one that is off. The checks do not stop
// the test.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Every triangle faces the way its vertices' normals point: Cross(b - a, c - a) is the front
// of a clockwise face in the engine's left-handed frame.
void ExpectFacesMatchNormals(const Mesh& mesh) {
  // Sub-meshes have separate index lists but share one vertex array, so the indices are used
  // directly, with no offset per sub-mesh.
  for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
    const auto& tris = mesh.GetTriangles(sub);
    for (size_t i = 0; i < tris.size(); i += 3) {
      const Vector3 a = mesh.vertices()[tris[i]], b = mesh.vertices()[tris[i + 1]],
                    c = mesh.vertices()[tris[i + 2]];
      const Vector3 face = Vector3::Cross(b - a, c - a).normalized();
      // Both vectors have length 1, so the dot product is the cosine of the angle between them:
      // 0.99 allows about 8 degrees, and a reversed face gives about -1. Only the first corner's
      // normal is compared, which is enough for flat faces.
      EXPECT_GT(Vector3::Dot(face, mesh.normals()[tris[i]]), 0.99f) << "triangle " << i / 3;
    }
  }
}

struct PrimitiveCase {
  PrimitiveType type;
  int vertices;
  int triangles;
  Vector3 size;
};

TEST(MeshPrimitives, HaveTheirSizeAndFaceOutwards) {
  // The cube has 4 vertices for each of 6 faces, as corners are not shared between faces with
  // different normals: 24 vertices and 12 triangles. The plane is a grid of 10 by 10 cells, so 11
  // * 11 = 121 vertices and 10 * 10 * 2 = 200 triangles.
  const PrimitiveCase cases[] = {
      {PrimitiveType::Cube, 24, 12, {1, 1, 1}},
      {PrimitiveType::Quad, 4, 2, {1, 1, 0}},
      {PrimitiveType::Plane, 121, 200, {10, 0, 10}},
  };
  for (const auto& c : cases) {
    auto mesh = Mesh::CreatePrimitive(c.type);
    SCOPED_TRACE(mesh->name());
    EXPECT_EQ(mesh->vertexCount(), c.vertices);
    EXPECT_EQ(static_cast<int>(mesh->triangles().size()), c.triangles * 3);
    ExpectNear(mesh->bounds().center, {0, 0, 0});
    ExpectNear(mesh->bounds().size(), c.size);
    ExpectFacesMatchNormals(*mesh);
    // Outwards: from the centre to each face's corner, along the normal.
    if (c.type == PrimitiveType::Cube) {
      // The cube is centred on the origin, so a vertex position is also the direction from the
      // centre. For a unit cube the dot product is 0.5 on an outward face and -0.5 on an inward
      // one.
      for (int i = 0; i < mesh->vertexCount(); ++i)
        EXPECT_GT(Vector3::Dot(mesh->vertices()[i], mesh->normals()[i]), 0.0f);
    }
  }
  // The quad is seen from a camera in front of it, at -z.
  EXPECT_EQ(Mesh::CreatePrimitive(PrimitiveType::Quad)->normals()[0], Vector3(0, 0, -1));
}

TEST(MeshData, BoundsAndVersionFollowEveryChange) {
  Mesh mesh;
  const uint64_t v0 = mesh.version();
  mesh.SetVertices({{-1, 0, 2}, {3, 4, 2}, {0, -2, 5}});
  EXPECT_GT(mesh.version(), v0);
  // Each axis is taken separately: the x values -1, 3 and 0 give -1 to 3, y gives -2 to 4 and z
  // gives 2 to 5. No single vertex lies at either corner of the box.
  ExpectNear(mesh.bounds().min(), {-1, -2, 2});
  ExpectNear(mesh.bounds().max(), {3, 4, 5});
  const uint64_t v1 = mesh.version();
  EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}, 0));
  EXPECT_GT(mesh.version(), v1);
  // Only positions and indices were set, so the normals have to be computed before the facing
  // check can read them.
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.normals().size(), 3u);
  ExpectFacesMatchNormals(mesh);
  mesh.Clear();
  EXPECT_EQ(mesh.vertexCount(), 0);
  ExpectNear(mesh.bounds().size(), {0, 0, 0});
}

TEST(MeshData, RefusesTrianglesOutsideItsVertices) {
  // There is no engine fixture here, so the test captures the log itself, and must do so before
  // the refused calls.
  testing_support::LogCapture log;
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}, 0));
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}, 0));
  // Two indices do not make a whole triangle. The refused call must not leave an empty second
  // sub-mesh behind, which the count below checks.
  EXPECT_FALSE(mesh.SetTriangles({0, 1}, 1));
  EXPECT_FALSE(mesh.SetTriangles({0, -1, 2}, 0));
  EXPECT_EQ(mesh.subMeshCount(), 1);
  // A refused call leaves the earlier triangles as they were, so the mesh never holds part of a
  // bad list.
  EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(log.HasPart(engine::LogLevel::Error, "triangle index 3 is outside the 3 vertices"));
  // Asking for a sub-mesh that does not exist gives an empty list, so a caller can loop over it
  // without checking first.
  EXPECT_TRUE(mesh.GetTriangles(5).empty());
}

// Two triangles of a right-handed OBJ: one without a material, then one facing +z in red.
const char* kObj = R"(mtllib pieces.mtl
v 0 0 0
v 1 0 0
v 0 1 0
v 0 0 2
vn 0 0 1
f 1 2 4
usemtl Red
f 1//1 2//1 3//1
)";
// The diffuse colour and the opacity become one vertex colour: Kd 1 0 0 with d 0.5 is read as (1,
// 0, 0, 0.5).
const char* kMtl = R"(newmtl Red
Kd 1 0 0
d 0.5
)";

TEST(ObjMeshes, MirrorXKeepFrontFacesAndColourBySubMesh) {
  testing_support::TempDir dir;
  // The OBJ text names its library without a path, so the file goes into the directory handed to
  // the reader, and before the call.
  Write(dir / "pieces.mtl", kMtl);
  std::string error;
  auto mesh = engine::ReadObjMesh(kObj, dir.Path(), true, error);
  ASSERT_NE(mesh, nullptr) << error;
  // The faces without a material come first.
  ASSERT_EQ(mesh->subMeshCount(), 2);
  const auto& red = mesh->GetTriangles(1);
  ASSERT_EQ(red.size(), 3u);
  // x is mirrored: the OBJ vertex (1, 0, 0) is at (-1, 0, 0); the normal +z stays +z.
  ExpectNear(mesh->vertices()[red[0]], {0, 0, 0});
  // Mirroring one axis turns a face inside out, so the reader also reverses the winding. The
  // file's corners 1, 2, 3 come out as 1, 3, 2, which puts (0, 1, 0) second and the mirrored (-1,
  // 0, 0) last.
  ExpectNear(mesh->vertices()[red[1]], {0, 1, 0});
  ExpectNear(mesh->vertices()[red[2]], {-1, 0, 0});
  ExpectNear(mesh->normals()[red[0]], {0, 0, 1});
  ExpectFacesMatchNormals(*mesh);
  EXPECT_EQ(mesh->colors()[red[0]], engine::Color(1, 0, 0, 0.5f));
  // Faces without a material get white, which leaves a colour multiplied by it unchanged.
  EXPECT_EQ(mesh->colors()[mesh->GetTriangles(0)[0]], engine::Color::white);
  // The file's x range of 0 to 1 becomes -1 to 0 after mirroring, while y and z keep theirs.
  ExpectNear(mesh->bounds().min(), {-1, 0, 0});
  ExpectNear(mesh->bounds().max(), {0, 1, 2});
}

TEST(ObjMeshes, BrokenFilesAreRefused) {
  std::string error;
  // The face refers to vertices 1 to 3 but only one is given, so the reader returns null even in
  // lenient mode and fills in the error.
  EXPECT_EQ(engine::ReadObjMesh("v 0 0 0\nf 1 2 3\n", {}, false, error), nullptr);
  EXPECT_FALSE(error.empty());
  // A missing material library is only a warning, which the strict check refuses.
  testing_support::TempDir dir;
  // The text from the first failure is removed so that the final check can only find the message
  // about the missing library.
  error.clear();
  EXPECT_NE(engine::ReadObjMesh(kObj, dir.Path(), false, error), nullptr);
  EXPECT_EQ(engine::ReadObjMesh(kObj, dir.Path(), true, error), nullptr);
  EXPECT_NE(error.find("pieces.mtl"), std::string::npos) << error;
}

struct HostileLibrary {
  const char* name;
  std::string mtllib;  ///< What the OBJ's "mtllib" line names, from its folder.
  const char* message;
};

// A library outside the content (a device read without end, another game's files) or one that
// is not a regular file (a FIFO would block) is never opened: the mesh loads without its
// colours, and the strict check names the library.
class ObjMaterialLibraries : public ::testing::TestWithParam<HostileLibrary> {};

TEST_P(ObjMaterialLibraries, OutsideTheContentOrNotAFileAreNotRead) {
  testing_support::TempDir dir;
  const std::filesystem::path meshes = dir / "content/resources/Meshes";
  std::filesystem::create_directories(meshes);
  Write(dir / "outside.mtl", kMtl);
  ASSERT_EQ(::mkfifo((meshes / "fifo.mtl").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/urandom", meshes / "random.mtl");
  std::string obj = kObj;
  obj.replace(0, std::string("mtllib pieces.mtl").size(), "mtllib " + GetParam().mtllib);
  std::string error;
  auto mesh = engine::ReadObjMesh(obj, meshes, false, error, dir / "content");
  ASSERT_NE(mesh, nullptr) << error;
  EXPECT_EQ(mesh->subMeshCount(), 1);
  for (const engine::Color& colour : mesh->colors())
    EXPECT_EQ(colour, engine::Color::white);
  EXPECT_EQ(engine::ReadObjMesh(obj, meshes, true, error, dir / "content"), nullptr);
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, ObjMaterialLibraries,
    ::testing::Values(
        HostileLibrary{"DevZero", "../../../../../../../../dev/zero", "outside the content"},
        HostileLibrary{"Absolute", "/dev/zero", "outside the content"},
        HostileLibrary{"BesideTheContent", "../../../outside.mtl", "outside the content"},
        HostileLibrary{"Fifo", "fifo.mtl", "not a regular file"},
        HostileLibrary{"LinkToADevice", "random.mtl", "outside the content"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjMeshes, MaterialLibrariesElsewhereInTheContentAreRead) {
  testing_support::TempDir dir;
  Write(dir / "content/resources/Materials/pieces.mtl", kMtl);
  std::string obj = kObj;
  obj.replace(0, std::string("mtllib pieces.mtl").size(), "mtllib ../Materials/pieces.mtl");
  std::string error;
  auto mesh =
      engine::ReadObjMesh(obj, dir / "content/resources/Meshes", true, error, dir / "content");
  ASSERT_NE(mesh, nullptr) << error;
  EXPECT_EQ(mesh->colors()[mesh->GetTriangles(1)[0]], engine::Color(1, 0, 0, 0.5f));
}

// Puts the OBJ and its library side by side, as the library is looked up next to the mesh, and
// adds JSON meshes made from a primitive, from explicit vertices and from an unknown primitive
// name.
class MeshContent : public testing_support::EngineFixture {
 protected:
  MeshContent() {
    Write(dir_ / "resources/Meshes/Piece.obj", kObj);
    Write(dir_ / "resources/Meshes/pieces.mtl", kMtl);
    Write(dir_ / "resources/Meshes/Cube.json", R"({"type": "Engine.Mesh", "primitive": "Cube"})");
    Write(dir_ / "resources/Meshes/Tri.json", R"({"type": "Engine.Mesh",
      "vertices": [{"x": 0, "y": 0, "z": 0}, {"x": 0, "y": 2, "z": 0}, {"x": 2, "y": 0, "z": 0}],
      "subMeshes": [[0, 1, 2]]})");
    Write(dir_ / "resources/Meshes/Bad.json", R"({"type": "Engine.Mesh", "primitive": "Torus"})");
    ResetEngine(dir_.Path());
  }
  testing_support::TempDir dir_;
};

TEST_F(MeshContent, MeshesLoadFromObjFilesAndDescriptions) {
  auto* piece = Engine().resources().Load<Mesh>("Meshes/Piece");
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->name(), "Piece");
  EXPECT_EQ(piece->subMeshCount(), 2);
  auto* cube = Engine().resources().Load<Mesh>("Meshes/Cube");
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->vertexCount(), 24);
  auto* tri = Engine().resources().Load<Mesh>("Meshes/Tri");
  ASSERT_NE(tri, nullptr);
  // The three vertices span 0 to 2 in x and y and lie at z 0. The description gives no bounds, so
  // they must come from the vertices.
  ExpectNear(tri->bounds().size(), {2, 2, 0});
  const auto all = Engine().resources().ListAll();
  EXPECT_NE(std::find(all.begin(), all.end(), "Meshes/Piece"), all.end());
  // The material library is read as part of the OBJ and must not appear as a resource of its own.
  EXPECT_EQ(std::find(all.begin(), all.end(), "Meshes/pieces"), all.end());
  Engine().resources().Load<Mesh>("Meshes/Bad");
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, "unknown primitive \"Torus\""));
}

}  // namespace
