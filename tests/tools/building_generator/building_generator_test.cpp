// The building generator: its descriptions match the building definitions of the default
// content, every building uses pieces of all three kinds inside and outside, and the files it
// makes hang together and come out the same every time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "tools/building-generator/description.h"
#include "tools/building-generator/scene_writer.h"

namespace {

using namespace building_generator;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string& Definitions() {
  static const std::string text = ReadText("content/resources/Data/Buildings.json");
  return text;
}

int Steps(const Piece& piece) {
  switch (piece.kind) {
    case Kind::Bricks:
      return piece.bricks[0] * piece.bricks[1] * piece.bricks[2];
    case Kind::Slice:
      return piece.steps;
    case Kind::Animation:
      return static_cast<int>(std::floor(piece.motion.seconds));
  }
  return 0;
}

TEST(BuildingGenerator, EveryBuildingMatchesItsDefinitionAndUsesEveryKindOfPiece) {
  const auto document = nlohmann::json::parse(Definitions());
  std::map<std::string, std::map<std::string, int>> defined;
  for (const auto& building : document["buildings"])
    for (const auto& element : building["elements"]) {
      const std::string asset = element["element"]["asset"];
      defined[building["scene"]][asset.substr(asset.rfind('/') + 1)] = element["stepsCount"];
    }
  const auto buildings = DefaultBuildings();
  ASSERT_EQ(buildings.size(), defined.size());
  for (const BuildingDescription& building : buildings) {
    std::map<std::string, int> steps;
    std::set<Kind> kinds;
    std::set<Placement> placements;
    for (const Piece& piece : building.pieces) {
      steps[piece.element] += Steps(piece);
      kinds.insert(piece.kind);
      placements.insert(piece.placement);
    }
    EXPECT_EQ(steps, defined[building.name]) << building.name;
    EXPECT_EQ(kinds.size(), 3u) << building.name;
    EXPECT_EQ(placements.size(), 2u) << building.name;
  }
}

TEST(BuildingGenerator, TheFilesOfABuildingHangTogetherAndComeOutTheSameEveryTime) {
  std::string error;
  const auto tints = ReadTints(Definitions(), error);
  ASSERT_EQ(error, "");
  for (const BuildingDescription& building : DefaultBuildings()) {
    const ContentFiles files = Generate(building, tints.at(building.name));
    EXPECT_EQ(Generate(building, tints.at(building.name)), files) << building.name;
    const std::string scenePath = "scenes/Buildings/" + building.name + ".json";
    ASSERT_TRUE(files.contains(scenePath));
    const auto scene = nlohmann::json::parse(files.at(scenePath));
    const auto& root = scene["objects"][0];
    EXPECT_EQ(root["name"], building.name);
    std::set<std::string> children;
    for (const auto& child : root["children"]) {
      children.insert(child["name"].get<std::string>());
      // Every mesh a piece (or its view) draws is among the files.
      std::vector<nlohmann::json> objects = {child};
      for (const auto& view : child.value("children", nlohmann::json::array()))
        objects.push_back(view);
      for (const auto& object : objects)
        for (const auto& component : object["components"])
          if (component["type"] == "Engine.MeshFilter") {
            EXPECT_TRUE(files.contains("resources/" +
                                       component["mesh"]["asset"].get<std::string>() + ".obj"))
                << component["mesh"];
          }
    }
    const auto& order = root["components"][0]["buildOrder"];
    size_t pieces = 0;
    for (const auto& sequence : order)
      for (const auto& ref : sequence["sequence"]) {
        EXPECT_TRUE(children.contains(ref["ref"].get<std::string>())) << ref;
        ++pieces;
      }
    EXPECT_EQ(pieces, building.pieces.size());
    // The bounds hold every piece and stand on the ground.
    EXPECT_EQ(root["components"][0]["bounds"]["center"]["y"].get<double>(),
              root["components"][0]["bounds"]["extents"]["y"].get<double>());
  }
}

TEST(BuildingGenerator, VoxelMeshesKeepOnlyOuterFaces) {
  Voxels two;
  two.Box(0, 0, 0, 2, 1, 1);
  const MeshData mesh = MeshOf(two, {0.5, 0.5, 0.5}, {});
  // Two cubes side by side: 10 outer faces of 2 triangles.
  EXPECT_EQ(mesh.triangles.size(), 20u);
  EXPECT_DOUBLE_EQ(mesh.max.x, 1.0);
  EXPECT_DOUBLE_EQ(mesh.min.y, 0.0);
  // Bricks keep every face of every cell, inset for the joints.
  const MeshData bricks = MeshOf(two, {1, 1, 1}, {}, 0.1);
  EXPECT_EQ(bricks.triangles.size(), 24u);
  EXPECT_DOUBLE_EQ(bricks.min.x, 0.1);
  // Faces are written counter-clockwise about their normals in the file's mirrored frame.
  Voxels one;
  one.Box(0, 0, 0, 1, 1, 1);
  const std::string obj = ObjText(MeshOf(one, {1, 1, 1}, {}));
  EXPECT_THAT(obj, ::testing::HasSubstr("vn -1 0 0"));
  size_t faces = 0;
  for (size_t at = obj.find("\nf "); at != std::string::npos; at = obj.find("\nf ", at + 1))
    ++faces;
  EXPECT_EQ(faces, 12u);
}

}  // namespace

namespace {

// The checked-in content is exactly what the generator makes from the descriptions: nothing
// missing, nothing edited by hand, nothing left over from a building that went.
TEST(BuildingGenerator, TheCheckedInContentIsWhatTheGeneratorMakes) {
  std::string error;
  const auto tints = ReadTints(Definitions(), error);
  ASSERT_EQ(error, "");
  std::set<std::string> expected;
  for (const BuildingDescription& building : DefaultBuildings())
    for (const auto& [path, text] : Generate(building, tints.at(building.name))) {
      expected.insert(path);
      EXPECT_TRUE(ReadText(std::filesystem::path("content") / path) == text)
          << path << " differs from what the generator makes; run "
          << "build/release/tools/building-generator/building-generator content";
    }
  const std::vector<std::string> present = ListGeneratedFiles("content");
  EXPECT_EQ(std::set<std::string>(present.begin(), present.end()), expected);
}

}  // namespace
