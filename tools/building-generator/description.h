// The compact description of a building: its pieces in build order, each of one element, of
// one of the three kinds, interior or exterior, with its shape in voxels (half-unit cells) or,
// for bricks, its box and brick grid. The generator turns it into the building's scene file
// and the meshes of its pieces.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/building-generator/voxels.h"

namespace building_generator {

/// World units per voxel.
inline constexpr double kVoxel = 0.5;

enum class Kind { Bricks, Slice, Animation };
enum class Placement { Interior = 0, Exterior = 1 };

/// An animation clip of a piece: it turns about `axis` through the pivot from `fromDegrees` to
/// `toDegrees` and rises by `rise` units, over `seconds` (one step per whole second).
struct Motion {
  Vec3 axis{0, 1, 0};
  double fromDegrees = 0;
  double toDegrees = 0;
  double rise = 0;
  double seconds = 1;
};

struct Piece {
  std::string name;
  std::string element;
  Kind kind = Kind::Slice;
  Placement placement = Placement::Exterior;
  /// Bricks: the box (world units) and how many bricks along each axis.
  Vec3 boxMin;
  Vec3 boxSize;
  std::array<int, 3> bricks{1, 1, 1};
  /// Where the bricks fly in from, relative to their cells (world axes).
  Vec3 spawnOffset{0, 3, 0};
  /// Slice: the shape, in voxels of the building's frame; animation: in voxels of the pivot's
  /// frame (cell (0, 0, 0) spans the pivot to the pivot + half a unit).
  Voxels shape;
  /// Slice: the steps of the cut.
  int steps = 10;
  /// Animation: the pivot (world units, building frame) and the motion.
  Vec3 pivot;
  Motion motion;
};

struct BuildingDescription {
  std::string name;
  std::vector<Piece> pieces;
};

/// Every building of the default content, in the order of the building definitions.
std::vector<BuildingDescription> DefaultBuildings();

}  // namespace building_generator
