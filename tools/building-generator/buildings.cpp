// The four buildings of the default content. Coordinates are voxels (half units) in the
// building's frame: x across, y up from the ground, z from the front (negative) to the back;
// each building stands centred on the vertical axis.
#include "tools/building-generator/description.h"

namespace building_generator {

namespace {

Piece Bricks(std::string name, std::string element, Placement placement, Vec3 min, Vec3 size,
             std::array<int, 3> bricks) {
  Piece piece;
  piece.name = std::move(name);
  piece.element = std::move(element);
  piece.kind = Kind::Bricks;
  piece.placement = placement;
  piece.boxMin = min;
  piece.boxSize = size;
  piece.bricks = bricks;
  return piece;
}

Piece Slice(std::string name, std::string element, Placement placement, Voxels shape, int steps) {
  Piece piece;
  piece.name = std::move(name);
  piece.element = std::move(element);
  piece.kind = Kind::Slice;
  piece.placement = placement;
  piece.shape = std::move(shape);
  piece.steps = steps;
  return piece;
}

Piece Animated(std::string name, std::string element, Placement placement, Voxels shape, Vec3 pivot,
               Motion motion) {
  Piece piece;
  piece.name = std::move(name);
  piece.element = std::move(element);
  piece.kind = Kind::Animation;
  piece.placement = placement;
  piece.shape = std::move(shape);
  piece.pivot = pivot;
  piece.motion = motion;
  return piece;
}

// A cosy cottage: a stone footing, a stone chimney through the roof, timber walls with a door
// and windows under a steep gabled roof, a table inside. Narrow and tall enough for the
// portrait view. Stone 40, Wood 30, Roof 20.
BuildingDescription Cottage() {
  BuildingDescription b{"Cottage", {}};
  const auto E = Placement::Exterior;
  const auto I = Placement::Interior;
  b.pieces.push_back(Bricks("Footing", "Stone", E, {-2.75, 0, -2.25}, {5.5, 0.5, 4.5}, {8, 1, 3}));
  b.pieces.push_back(Bricks("Chimney", "Stone", E, {1.25, 0.5, 0.6}, {1, 8, 1}, {2, 8, 1}));
  b.pieces.push_back(Bricks("Floor", "Wood", I, {-2, 0.5, -1.5}, {4, 0.25, 3}, {4, 1, 1}));
  Voxels front;
  front.Box(-5, 1, -4, 5, 9, -3).Box(-5, 1, -4, -4, 9, 4);
  front.Remove(-1, 1, -4, 1, 5, -3);                              // door
  front.Remove(2, 4, -4, 4, 6, -3).Remove(-4, 4, -4, -2, 6, -3);  // front windows
  front.Remove(-1, 6, -4, 1, 8, -3);                              // the loft's window
  front.Remove(-5, 4, -1, -4, 6, 1);                              // side window
  b.pieces.push_back(Slice("WallsFront", "Wood", E, front, 10));
  Voxels back;
  back.Box(-4, 1, 3, 5, 9, 4).Box(4, 1, -3, 5, 9, 3);
  back.Remove(-3, 4, 3, -1, 6, 4).Remove(1, 4, 3, 3, 6, 4);
  back.Remove(4, 4, -2, 5, 6, 0);
  b.pieces.push_back(Slice("WallsBack", "Wood", E, back, 10));
  Voxels table;
  table.Box(-3, 1, 0, 0, 2, 2).Remove(-2, 1, 0, -1, 2, 2).Box(-3, 2, 0, 0, 3, 2);
  b.pieces.push_back(Slice("Table", "Wood", I, table, 4));
  Voxels door;
  door.Box(0, 0, 0, 2, 4, 1);
  b.pieces.push_back(
      Animated("Door", "Wood", E, door, {-0.5, 0.5, -2.0}, {{0, 1, 0}, -110, 0, 0, 2.5}));
  Voxels roof;
  roof.Gable(-6, -5, 6, 5, 9, 1);
  b.pieces.push_back(Slice("Roof", "Roof", E, roof, 20));
  return b;
}

// A windmill: a stone base, a tapering brick tower in two stages, timber floors inside, four
// sails on the front and a conical cap. Stone 60, Wood 50, Brick 45, Roof 30.
BuildingDescription Mill() {
  BuildingDescription b{"Mill", {}};
  const auto E = Placement::Exterior;
  const auto I = Placement::Interior;
  b.pieces.push_back(Bricks("Base", "Stone", E, {-3.5, 0, -3.5}, {7, 0.5, 7}, {6, 1, 6}));
  b.pieces.push_back(Bricks("Millstone", "Stone", I, {-1.5, 0.75, -1}, {3, 1, 2}, {3, 2, 4}));
  b.pieces.push_back(Bricks("Floor", "Wood", I, {-2, 0.5, -2}, {4, 0.25, 4}, {4, 1, 4}));
  Voxels lower;
  lower.Cylinder(0, 0, 6, 5, 1, 13, 5);
  lower.Remove(-1, 1, -7, 1, 5, -3).Remove(-1, 7, 3, 1, 9, 7).Remove(3, 8, -1, 7, 10, 1);
  b.pieces.push_back(Slice("TowerLower", "Brick", E, lower, 25));
  Voxels upper;
  upper.Cylinder(0, 0, 5, 4, 13, 23, 4);
  upper.Remove(-1, 16, -6, 1, 18, -2).Remove(-6, 18, -1, -2, 20, 1);
  b.pieces.push_back(Slice("TowerUpper", "Brick", E, upper, 20));
  Voxels beams;
  beams.Cylinder(0, 0, 4.5, 4.5, 12, 13).Cylinder(0, 0, 3.5, 3.5, 22, 23).Box(0, 1, 0, 1, 22, 1);
  b.pieces.push_back(Slice("Beams", "Wood", I, beams, 26));
  Voxels sails;
  // The hub and four arms, each a spar with its sail cloth, turned a quarter from the next.
  sails.Box(-1, -1, 0, 1, 1, 1);
  sails.Box(1, 0, 0, 11, 1, 1).Box(3, 1, 0, 11, 3, 1);
  sails.Box(-1, 1, 0, 0, 11, 1).Box(-3, 3, 0, -1, 11, 1);
  sails.Box(-11, -1, 0, -1, 0, 1).Box(-11, -3, 0, -3, -1, 1);
  sails.Box(0, -11, 0, 1, -1, 1).Box(1, -11, 0, 3, -3, 1);
  b.pieces.push_back(
      Animated("Sails", "Wood", E, sails, {0, 9.5, -3.25}, {{0, 0, 1}, 0, 120, 0, 8.5}));
  Voxels cap;
  cap.Cylinder(0, 0, 5.5, 0.8, 23, 31);
  b.pieces.push_back(Slice("Cap", "Roof", E, cap, 30));
  return b;
}

// A lighthouse: a rock plinth, a tapering tower striped in stone and brick, a stair core, a
// metal gallery, a glass lantern with its lamp, and a domed roof. Stone 90, Brick 80,
// Glass 40, Metal 50, Roof 35.
BuildingDescription Lighthouse() {
  BuildingDescription b{"Lighthouse", {}};
  const auto E = Placement::Exterior;
  const auto I = Placement::Interior;
  b.pieces.push_back(Bricks("Plinth", "Stone", E, {-4, 0, -4}, {8, 1, 8}, {6, 1, 6}));
  const char* bands[] = {"Stone", "Brick", "Stone", "Brick", "Stone"};
  const int stoneSteps = 18, brickSteps = 30;
  for (int i = 0; i < 5; ++i) {
    const int y0 = 2 + i * 6;
    const double r0 = 7.0 - i * 0.4, r1 = r0 - 0.35;
    Voxels band;
    band.Cylinder(0, 0, r0, r1, y0, y0 + 6, r0 - 1.2);
    if (i == 0) band.Remove(-1, 2, -8, 1, 6, -4);  // the door
    if (i == 2) band.Remove(-1, 16, -8, 1, 18, -4);
    if (i == 3) band.Remove(4, 22, -1, 8, 24, 1);
    const bool stone = std::string(bands[i]) == "Stone";
    b.pieces.push_back(
        Slice(std::string(stone ? "StoneBand" : "BrickBand") + std::to_string(i / 2 + 1), bands[i],
              E, band, stone ? stoneSteps : brickSteps));
  }
  b.pieces.push_back(Bricks("Stairs", "Brick", I, {-0.5, 1, -0.5}, {1, 15, 1}, {1, 10, 2}));
  b.pieces.push_back(Bricks("Gallery", "Metal", E, {-3.5, 16, -3.5}, {7, 0.5, 7}, {6, 1, 6}));
  Voxels lantern;
  lantern.Cylinder(0, 0, 4.2, 4.2, 33, 39, 3.2);
  b.pieces.push_back(Slice("Lantern", "Glass", E, lantern, 40));
  Voxels lamp;
  lamp.Box(-1, 0, -1, 1, 3, 1).Box(-2, 1, -1, 2, 2, 1).Box(-1, 1, -2, 1, 2, 2);
  b.pieces.push_back(
      Animated("Lamp", "Metal", I, lamp, {0, 16.5, 0}, {{0, 1, 0}, 0, 720, 0.25, 14.5}));
  Voxels roof;
  roof.Dome(0, 0, 5.0, 39).Box(0, 43, 0, 1, 46, 1);
  b.pieces.push_back(Slice("Roof", "Roof", E, roof, 35));
  return b;
}

// An observatory: a stone drum with a telescope pier, a metal dome with its slit over a band
// of sky windows, a glass conservatory under a hipped roof with a crystal garden inside, a
// walkway and a crystal spire. Stone 120, Glass 90, Metal 80, Crystal 60, Roof 50.
BuildingDescription Observatory() {
  BuildingDescription b{"Observatory", {}};
  const auto E = Placement::Exterior;
  const auto I = Placement::Interior;
  b.pieces.push_back(Bricks("Foundation", "Stone", E, {-5, 0, -7.5}, {10, 0.5, 12.5}, {8, 1, 8}));
  Voxels drum;
  drum.Cylinder(0, 0, 8, 8, 1, 11, 6.8);
  for (int k = -6; k <= 6; k += 4)
    drum.Remove(k, 5, 5, k + 1, 9, 9);
  drum.Remove(-8, 5, -1, -5, 9, 0).Remove(5, 5, -1, 8, 9, 0);
  drum.Remove(-2, 1, -9, 2, 7, -5);  // the way into the conservatory
  b.pieces.push_back(Slice("Drum", "Stone", E, drum, 40));
  b.pieces.push_back(Bricks("Pier", "Stone", I, {-0.5, 0.5, -0.25}, {1, 4, 0.5}, {2, 8, 1}));
  Voxels conservatory;
  conservatory.Walls(-6, 1, -15, 6, 8, -7);
  conservatory.Remove(-1, 1, -15, 1, 5, -14);
  b.pieces.push_back(Slice("Conservatory", "Glass", E, conservatory, 60));
  Voxels sky;
  sky.Cylinder(0, 0, 8, 8, 11, 13, 6.8);
  b.pieces.push_back(Slice("SkyWindows", "Glass", E, sky, 30));
  Voxels dome;
  dome.Dome(0, 0, 8.3, 13, 7.0);
  dome.Remove(-1, 13, -9, 1, 22, 0);  // the slit
  b.pieces.push_back(Slice("Dome", "Metal", E, dome, 50));
  b.pieces.push_back(Bricks("Walkway", "Metal", E, {-3, 0.5, 4.25}, {6, 0.25, 1.5}, {6, 1, 3}));
  Voxels telescope;
  telescope.Box(-1, 0, -7, 1, 2, 1).Box(-1, -1, -1, 1, 0, 1);
  b.pieces.push_back(
      Animated("Telescope", "Metal", I, telescope, {0, 4.75, 0}, {{1, 0, 0}, 0, 40, 0, 12.5}));
  Voxels crystals;
  crystals.Cylinder(-3.5, -11, 1.2, 0.3, 1, 7).Cylinder(3, -12.5, 1.0, 0.3, 1, 6);
  crystals.Cylinder(0.5, -9.5, 0.9, 0.3, 1, 5).Cylinder(-1, -13, 0.8, 0.3, 1, 4);
  b.pieces.push_back(Slice("CrystalGarden", "Crystal", I, crystals, 40));
  b.pieces.push_back(
      Bricks("Spire", "Crystal", E, {-0.25, 10.5, -0.25}, {0.5, 5, 0.5}, {1, 20, 1}));
  Voxels roof;
  roof.Pyramid(-7, -16, 7, -6, 8);
  b.pieces.push_back(Slice("ConservatoryRoof", "Roof", E, roof, 50));
  return b;
}

}  // namespace

std::vector<BuildingDescription> DefaultBuildings() {
  return {Cottage(), Mill(), Lighthouse(), Observatory()};
}

}  // namespace building_generator
