/*
 * Builds a whole building in memory as a map from content path to file text, and touches the disk
 * only in a separate step. Generate goes through the pieces once: each one adds its mesh, its
 * element's material, a scene object for its kind and, for animations, a clip, while widening one
 * shared bounding box. After that loop the build order and the snapped bounds complete the scene
 * text. ReadTints has to run first, since tints decide colours and shaders. The caller lists and
 * removes the old files before WriteFiles, because ListGeneratedFiles reports whatever lies in the
 * output folders, new files included.
 */
#include "tools/building-generator/scene_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace building_generator {

namespace {

using Json = nlohmann::ordered_json;

/// Rounded to a millionth so that the files do not depend on the last bits of the arithmetic.
double R(double v) {
  // A tiny negative such as -0.0000001 rounds to -0.0, which compares equal to 0.0, so the return
  // turns it into plain 0 and no sign flickers in the files.
  const double r = std::round(v * 1e6) / 1e6;
  return r == 0.0 ? 0.0 : r;
}

Json V3(const Vec3& v) {
  return Json{{"x", R(v.x)}, {"y", R(v.y)}, {"z", R(v.z)}};
}

Json Colour(const Rgba& c) {
  return Json{{"r", R(c.r)}, {"g", R(c.g)}, {"b", R(c.b)}, {"a", R(c.a)}};
}

/// A crystal's definition asks for the multicolour look (no tint): its pieces are drawn in a
/// translucent violet.
Rgba TintOf(const std::map<std::string, Rgba>& tints, const std::string& element) {
  // An element without a tint becomes opaque white; the violet replaces only a tint that was found
  // with an alpha of 0.1 or less.
  const auto found = tints.find(element);
  Rgba tint = found == tints.end() ? Rgba{} : found->second;
  if (tint.a <= 0.1) tint = {0.62, 0.42, 0.95, 0.85};
  return tint;
}

// Starts inside out, so the first point added sets both corners.
struct Box {
  Vec3 min{1e9, 1e9, 1e9};
  Vec3 max{-1e9, -1e9, -1e9};
  void Add(const Vec3& p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
};

// The fields common to the three kinds. The placement goes out as its number, so the values of the
// enum are part of the file format.
Json PieceFields(const Piece& piece, const Rgba& tint) {
  Json fields;
  fields["element"] = Json{{"asset", "Data/Elements/" + piece.element}};
  fields["color"] = Colour(tint);
  fields["placement"] = static_cast<int>(piece.placement);
  return fields;
}

/// The building's material of an element: lit in the element's tint, see-through below an
/// alpha of 0.99.
std::string MaterialPath(const std::string& building, const std::string& element) {
  // Asset references leave out the "resources/" prefix and the extension; Generate adds both when
  // it names the file itself.
  return "Materials/Buildings/" + building + "/" + element;
}

// The violet of TintOf, with alpha 0.85, gets the transparent shader; a tint with alpha 1 gets the
// lit one.
std::string MaterialText(const Rgba& tint) {
  const char* shader = tint.a < 0.99 ? "Shaders/Transparent" : "Shaders/Lit";
  return Json{{"type", "Engine.Material"},
              {"shader", Json{{"asset", shader}}},
              {"properties", Json{{"colors", Json{{"_Color", Colour(tint)}}}}}}
             .dump(2) +
         "\n";
}

// Appends to the caller's list, which belongs to the piece itself for bricks and slices but to its
// child object for animations.
void MeshComponents(const std::string& meshPath, const std::string& material, Json& components) {
  components.push_back(Json{{"type", "Engine.MeshFilter"}, {"mesh", Json{{"asset", meshPath}}}});
  components.push_back(Json{{"type", "Engine.MeshRenderer"},
                            {"materials", Json::array({Json{{"asset", material}}})}});
}

/// One flying brick: a unit cube with the same thin joint as the solid box's bricks.
std::string BrickMeshText() {
  // The cube is centred on its origin and, after the inset of 0.04 on each side, spans -0.46 to
  // 0.46 on each axis.
  Voxels one;
  one.Box(0, 0, 0, 1, 1, 1);
  return ObjText(MeshOf(one, {1, 1, 1}, {-0.5, -0.5, -0.5}, 0.04));
}

}  // namespace

std::map<std::string, std::map<std::string, Rgba>> ReadTints(const std::string& definitions,
                                                             std::string& error) {
  std::map<std::string, std::map<std::string, Rgba>> tints;
  // With exceptions switched off, bad JSON comes back as a discarded value, which takes the same
  // error path as a document without "buildings".
  const Json document = Json::parse(definitions, nullptr, false);
  if (document.is_discarded() || !document.contains("buildings")) {
    error = "the building definitions do not parse";
    return {};
  }
  for (const Json& building : document["buildings"]) {
    // Keyed by the scene name, which has to equal the description's name for main to find the
    // tints. Entries with the same scene share one map, where a later tint of an element replaces
    // an earlier one.
    auto& map = tints[building.value("scene", "")];
    for (const Json& element : building.value("elements", Json::array())) {
      const std::string asset = element["element"].value("asset", "");
      // "Data/Elements/Stone" gives "Stone", the form Piece::element uses. Without a slash rfind
      // returns npos, npos + 1 wraps to 0 and the whole string is kept.
      const std::string name = asset.substr(asset.rfind('/') + 1);
      const Json& c = element["color"];
      map[name] = {c.value("r", 1.0), c.value("g", 1.0), c.value("b", 1.0), c.value("a", 1.0)};
    }
  }
  return tints;
}

ContentFiles Generate(const BuildingDescription& building,
                      const std::map<std::string, Rgba>& tints) {
  ContentFiles files;
  const std::string meshFolder = "Meshes/Buildings/" + building.name + "/";
  const std::string clipFolder = "Animations/Buildings/" + building.name + "/";
  Json children = Json::array();
  Box bounds;
  // Elements in the order their first piece appears; pieces in listed order.
  std::vector<std::string> elements;
  for (const Piece& piece : building.pieces)
    if (std::find(elements.begin(), elements.end(), piece.element) == elements.end())
      elements.push_back(piece.element);

  const std::string brickMesh = meshFolder + "Brick";
  for (const Piece& piece : building.pieces) {
    const Rgba tint = TintOf(tints, piece.element);
    // The piece's name is its mesh file, its clip file, its object name and its reference in the
    // build order, so it must be unique within the building. "Brick" is taken by the shared brick
    // mesh.
    const std::string meshPath = meshFolder + piece.name;
    const std::string material = MaterialPath(building.name, piece.element);
    // Pieces of one element write the same key again with the same text, because the tint depends
    // on the element alone.
    files["resources/" + material + ".json"] = MaterialText(tint);
    Json object{{"name", piece.name}};
    Json components = Json::array();
    Json fields = PieceFields(piece, tint);
    if (piece.kind == Kind::Bricks) {
      // Each brick count must be at least 1, as the box is divided by it here and again for the
      // cell size.
      const Vec3 brick{piece.boxSize.x / piece.bricks[0], piece.boxSize.y / piece.bricks[1],
                       piece.boxSize.z / piece.bricks[2]};
      // Brick 0 rests at the piece's position; the solid mesh is in the scaled frame, one
      // brick (1 / count of the box) per cell, with a thin joint around each.
      const Vec3 position{piece.boxMin.x + brick.x / 2, piece.boxMin.y + brick.y / 2,
                          piece.boxMin.z + brick.z / 2};
      // The scale is the full box, so the mesh below is measured in fractions of it. Example on x:
      // a box from 0 to 4 with 4 bricks has bricks of 1 and a position of 0.5; the mesh cells are
      // 0.25 wide and start at -0.125, which scales to -0.5 and lands on 0, the edge of the box.
      object["transform"] =
          Json{{"localPosition", V3(position)}, {"localScale", V3(piece.boxSize)}};
      Voxels cells;
      cells.Box(0, 0, 0, piece.bricks[0], piece.bricks[1], piece.bricks[2]);
      const Vec3 cell{1.0 / piece.bricks[0], 1.0 / piece.bricks[1], 1.0 / piece.bricks[2]};
      // An inset above 0 makes MeshOf keep all six faces of each cell, also between neighbours, so
      // each brick is closed when seen alone.
      const MeshData mesh = MeshOf(cells, cell, {-cell.x / 2, -cell.y / 2, -cell.z / 2}, 0.04);
      files["resources/" + meshPath + ".obj"] = ObjText(mesh);
      MeshComponents(meshPath, material, components);
      // Room for one particle per brick: 4 x 3 x 2 bricks give 24.
      const int count = piece.bricks[0] * piece.bricks[1] * piece.bricks[2];
      components.push_back(Json{{"type", "Engine.ParticleSystem"},
                                {"main", Json{{"duration", 1},
                                              {"loop", false},
                                              {"startLifetime", Json{{"constantMax", 0.6}}},
                                              {"startSpeed", Json{{"constantMax", 0}}},
                                              {"startSize", Json{{"constantMax", 1}}},
                                              {"simulationSpace", 0},
                                              {"scalingMode", 2},
                                              {"playOnAwake", false},
                                              {"maxParticles", count},
                                              {"keepExpired", true}}},
                                {"emission", Json{{"enabled", false}}},
                                {"shape", Json{{"enabled", false}}}});
      // Each flying or landed brick is drawn as a brick of its own size.
      files["resources/" + brickMesh + ".obj"] = BrickMeshText();
      components.push_back(Json{{"type", "Engine.ParticleSystemRenderer"},
                                {"materials", Json::array({Json{{"asset", material}}})},
                                {"renderMode", 4},
                                {"mesh", Json{{"asset", brickMesh}}}});
      fields["bricksCount"] =
          Json{{"x", piece.bricks[0]}, {"y", piece.bricks[1]}, {"z", piece.bricks[2]}};
      fields["brickSpawnOffset"] = V3(piece.spawnOffset);
      Json bricks{{"type", "Gameplay.BuildableBricks"}};
      // update copies the fields, so they must all be set by now; the type stays the first key
      // because the JSON type keeps insertion order.
      bricks.update(fields);
      components.push_back(bricks);
      // The bounds use the box and not the mesh, whose corners are in the scaled frame.
      bounds.Add(piece.boxMin);
      bounds.Add({piece.boxMin.x + piece.boxSize.x, piece.boxMin.y + piece.boxSize.y,
                  piece.boxMin.z + piece.boxSize.z});
    } else if (piece.kind == Kind::Slice) {
      // The voxels are already in the building's frame, so the object gets no transform: a cell at
      // x = 3 spans 1.5 to 2.0 units.
      const MeshData mesh = MeshOf(piece.shape, {kVoxel, kVoxel, kVoxel}, {});
      files["resources/" + meshPath + ".obj"] = ObjText(mesh);
      MeshComponents(meshPath, material, components);
      fields["stepsCount"] = piece.steps;
      // The cut sweeps the piece's height, from just below to just above it.
      fields["cutRange"] = Json{{"x", R(mesh.min.y - 0.01)}, {"y", R(mesh.max.y + 0.01)}};
      // The cut range holds heights along y, so the direction and the range can only change
      // together.
      fields["cutDirection"] = V3({0, 1, 0});
      fields["sliceShader"] = Json{{"asset", "Shaders/Slice"}};
      Json slice{{"type", "Gameplay.BuildableSlice"}};
      slice.update(fields);
      components.push_back(slice);
      // The shape needs at least one cell: an empty mesh keeps its starting corners of 1e9 and
      // -1e9, which would blow up the building's bounds.
      bounds.Add(mesh.min);
      bounds.Add(mesh.max);
    } else {
      // These voxels are relative to the pivot, so the mesh turns about its own origin and the
      // object is placed at the pivot.
      const MeshData mesh = MeshOf(piece.shape, {kVoxel, kVoxel, kVoxel}, {});
      files["resources/" + meshPath + ".obj"] = ObjText(mesh);
      object["transform"] = Json{{"localPosition", V3(piece.pivot)}};
      const std::string clip = clipFolder + piece.name;
      files["resources/" + clip + ".json"] = "";  // filled below
      components.push_back(Json{{"type", "Engine.Animation"},
                                {"clip", Json{{"asset", clip}}},
                                {"playAutomatically", false}});
      fields["stepDuration"] = 0.5;
      Json animation{{"type", "Gameplay.BuildableAnimation"}};
      animation.update(fields);
      components.push_back(animation);
      // The mesh hangs on a child, while the transform, the animation and the buildable component
      // stay on the parent.
      Json view{{"name", "View"}};
      Json viewComponents = Json::array();
      MeshComponents(meshPath, material, viewComponents);
      view["components"] = viewComponents;
      object["children"] = Json::array({view});
      // The clip: a turn about the axis and a rise at an even pace, ending in the authored
      // pose; its length (the last key) gives the piece's steps.
      const Motion& m = piece.motion;
      // Two keys whose tangents both equal the slope between them give a straight line: 0 to 90
      // degrees over 3 seconds has a slope of 30. Equal times give slope 0 instead of a division
      // by zero.
      auto linear = [](double t0, double v0, double t1, double v1) {
        const double slope = t1 > t0 ? (v1 - v0) / (t1 - t0) : 0.0;
        Json keys = Json::array();
        keys.push_back(Json{
            {"time", R(t0)}, {"value", R(v0)}, {"inTangent", R(slope)}, {"outTangent", R(slope)}});
        keys.push_back(Json{
            {"time", R(t1)}, {"value", R(v1)}, {"inTangent", R(slope)}, {"outTangent", R(slope)}});
        return Json{{"keys", keys}};
      };
      // One Euler angle is animated: the first non-zero component in the order x, y, z, with z as
      // the fallback. The sign and length of the axis play no part; the degrees alone set the
      // direction of the turn.
      const char* axis = m.axis.x != 0   ? "localEulerAngles.x"
                         : m.axis.y != 0 ? "localEulerAngles.y"
                                         : "localEulerAngles.z";
      Json curves = Json::array();
      curves.push_back(Json{{"path", ""},
                            {"type", "Engine.Transform"},
                            {"property", axis},
                            {"curve", linear(0, m.fromDegrees, m.seconds, m.toDegrees)}});
      // Ends at the height the transform gives the object and starts lower by the rise: a pivot at
      // y = 2 with a rise of 3 moves from -1 to 2.
      curves.push_back(
          Json{{"path", ""},
               {"type", "Engine.Transform"},
               {"property", "localPosition.y"},
               {"curve", linear(0, piece.pivot.y - m.rise, m.seconds, piece.pivot.y)}});
      // The piece grows in during its first second, so that nothing of it shows before its
      // first step (a hair of scale, never 0, keeps its matrices invertible).
      for (const char* scale : {"localScale.x", "localScale.y", "localScale.z"})
        curves.push_back(Json{{"path", ""},
                              {"type", "Engine.Transform"},
                              {"property", scale},
                              {"curve", linear(0, 0.001, std::min(1.0, m.seconds), 1)}});
      // The scale curves end at 1 second or at the motion's end if that is sooner, so they never
      // lengthen the clip: a motion of 4 seconds stays 4 long, one of 0.5 stays 0.5.
      files["resources/" + clip + ".json"] =
          Json{{"type", "Engine.AnimationClip"}, {"frameRate", 30}, {"curves", curves}}.dump(2) +
          "\n";
      // The mesh is shifted to the pivot but taken unturned, and the lower start of the rise is
      // not counted.
      bounds.Add(
          {piece.pivot.x + mesh.min.x, piece.pivot.y + mesh.min.y, piece.pivot.z + mesh.min.z});
      bounds.Add(
          {piece.pivot.x + mesh.max.x, piece.pivot.y + mesh.max.y, piece.pivot.z + mesh.max.z});
    }
    // Copied in only after the branch above has filled the list, and the finished object is then
    // copied into the children.
    object["components"] = components;
    children.push_back(object);
  }

  // Groups the pieces by element, even where the description mixes them: Stone A, Wood B, Stone C
  // becomes Stone with A and C, then Wood with B. The children keep the listed order.
  Json buildOrder = Json::array();
  for (const std::string& element : elements) {
    Json sequence = Json::array();
    for (const Piece& piece : building.pieces)
      if (piece.element == element) sequence.push_back(Json{{"ref", piece.name}});
    buildOrder.push_back(
        Json{{"element", Json{{"asset", "Data/Elements/" + element}}}, {"sequence", sequence}});
  }
  // Snapped to quarter units, as the building's own bounds recomputation does.
  auto snap = [](double v) { return std::round(v * 4.0) / 4.0; };
  // Each corner goes to the nearest quarter, inwards or outwards: 0.1 becomes 0 and 3.4 becomes
  // 3.5, which gives a centre of 1.75 and an extent, half the size, of 1.75.
  const Vec3 lo{snap(bounds.min.x), snap(bounds.min.y), snap(bounds.min.z)};
  const Vec3 hi{snap(bounds.max.x), snap(bounds.max.y), snap(bounds.max.z)};
  const Json buildingComponent{
      {"type", "Gameplay.Building"},
      {"buildOrder", buildOrder},
      {"bounds", Json{{"center", V3({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2})},
                      {"extents", V3({(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2})}}}};
  const Json scene{
      {"objects",
       Json::array({Json{{"name", building.name},
                         {"components", Json::array({buildingComponent})},
                         {"children", children}},
                    Json{{"name", "SceneWatchdog"},
                         {"components", Json::array({Json{{"type", "Gameplay.SceneWatchdog"},
                                                          {"scene", "Game"}}})}}})}};
  files["scenes/Buildings/" + building.name + ".json"] = scene.dump(2) + "\n";
  return files;
}

bool WriteFiles(const ContentFiles& files, const std::filesystem::path& contentRoot,
                std::string& error) {
  // The map is sorted by path, so "resources/" files come before the "scenes/" file that refers to
  // them. After a failure the files already written stay.
  for (const auto& [path, text] : files) {
    const std::filesystem::path file = contentRoot / path;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Binary mode keeps the line ends as "\n" on every platform, so the same input gives the same
    // bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Also catches a file that did not open, including when its folder could not be created, which
    // is why the error code above goes unread.
    if (!out) {
      error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}

// These folders must match the path prefixes used in Generate. main deletes every file returned
// here, whatever its extension, so nothing made by hand can live in them.
std::vector<std::string> ListGeneratedFiles(const std::filesystem::path& contentRoot) {
  std::vector<std::string> found;
  for (const char* folder : {"scenes/Buildings", "resources/Meshes/Buildings",
                             "resources/Animations/Buildings", "resources/Materials/Buildings"}) {
    std::error_code ec;
    const std::filesystem::path dir = contentRoot / folder;
    // A folder that does not exist yet, as in a fresh content tree, simply adds nothing.
    if (!std::filesystem::exists(dir, ec)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec))
      if (entry.is_regular_file())
        found.push_back(std::filesystem::relative(entry.path(), contentRoot).generic_string());
  }
  // Directory iteration has no fixed order, so the list is sorted. Its paths are relative with
  // forward slashes, the same form as the keys of ContentFiles, so the two can be compared
  // directly.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace building_generator
