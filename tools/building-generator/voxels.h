// Voxels: a set of unit cells on an integer grid, with the shapes the buildings are made of,
// turned into a mesh of the cells' outer faces (faces between two filled cells are left out).
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace building_generator {

struct Cell {
  int x = 0, y = 0, z = 0;
  auto operator<=>(const Cell&) const = default;
};

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

class Voxels {
 public:
  bool Has(const Cell& c) const { return cells_.contains(c); }
  bool Empty() const { return cells_.empty(); }
  const std::set<Cell>& Cells() const { return cells_; }

  /// Cells x0 <= x < x1, y0 <= y < y1, z0 <= z < z1.
  Voxels& Box(int x0, int y0, int z0, int x1, int y1, int z1);
  Voxels& Remove(int x0, int y0, int z0, int x1, int y1, int z1);
  /// The shell of a box: walls `thickness` thick around x0..x1, z0..z1, without top or bottom.
  Voxels& Walls(int x0, int y0, int z0, int x1, int y1, int z1, int thickness = 1);
  /// A vertical cylinder of cells whose centres lie within `radius` of (cx, cz) (cell centres
  /// at half units), from y0 to y1; a ring when `inner` > 0. The radius may change linearly
  /// from r0 at y0 to r1 at the top layer.
  Voxels& Cylinder(double cx, double cz, double r0, double r1, int y0, int y1, double inner = 0);
  /// A half sphere on the layer y0, of `radius`, hollow inside `inner`.
  Voxels& Dome(double cx, double cz, double radius, int y0, double inner = 0);
  /// A gable roof over x0..x1 (ridge along x) and z0..z1, rising one layer per cell inwards.
  Voxels& Gable(int x0, int z0, int x1, int z1, int y0, int thickness = 1);
  /// A pyramid (hip) roof shrinking by one cell on every side per layer.
  Voxels& Pyramid(int x0, int z0, int x1, int z1, int y0);
  Voxels& Add(const Voxels& other);

  /// Lowest and highest corner of the filled cells.
  Cell Min() const;
  Cell Max() const;  ///< exclusive

 private:
  std::set<Cell> cells_;
};

/// A triangle mesh with one normal per vertex (flat faces).
struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<std::array<int, 3>> triangles;  ///< indices into positions/normals
  Vec3 min{1e9, 1e9, 1e9};
  Vec3 max{-1e9, -1e9, -1e9};

  void AddQuad(const std::array<Vec3, 4>& corners, const Vec3& normal);
};

/// The outer faces of the cells, each cell `size` units, cell (0, 0, 0) spanning
/// origin..origin + size; `inset` shrinks every cell by that fraction on each side (each cell
/// is then a closed box of its own, for bricks).
MeshData MeshOf(const Voxels& voxels, const Vec3& size, const Vec3& origin, double inset = 0.0);

/// The mesh as Wavefront OBJ (right-handed: x mirrored), without materials: the piece's
/// colour tints it.
std::string ObjText(const MeshData& mesh);

}  // namespace building_generator
