#include "tools/building-generator/voxels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace building_generator {

Voxels& Voxels::Box(int x0, int y0, int z0, int x1, int y1, int z1) {
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y)
      for (int z = z0; z < z1; ++z)
        cells_.insert({x, y, z});
  return *this;
}

Voxels& Voxels::Remove(int x0, int y0, int z0, int x1, int y1, int z1) {
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y)
      for (int z = z0; z < z1; ++z)
        cells_.erase({x, y, z});
  return *this;
}

Voxels& Voxels::Walls(int x0, int y0, int z0, int x1, int y1, int z1, int t) {
  Box(x0, y0, z0, x1, y1, z0 + t);
  Box(x0, y0, z1 - t, x1, y1, z1);
  Box(x0, y0, z0, x0 + t, y1, z1);
  Box(x1 - t, y0, z0, x1, y1, z1);
  return *this;
}

Voxels& Voxels::Cylinder(double cx, double cz, double r0, double r1, int y0, int y1, double inner) {
  const int layers = std::max(1, y1 - y0);
  const int reach = static_cast<int>(std::ceil(std::max(r0, r1))) + 1;
  for (int y = y0; y < y1; ++y) {
    const double t = layers > 1 ? static_cast<double>(y - y0) / (layers - 1) : 0.0;
    const double r = r0 + (r1 - r0) * t;
    const double in = inner > 0 ? inner - (r0 - r) : 0.0;
    for (int x = static_cast<int>(std::floor(cx)) - reach; x <= static_cast<int>(cx) + reach; ++x)
      for (int z = static_cast<int>(std::floor(cz)) - reach; z <= static_cast<int>(cz) + reach;
           ++z) {
        const double dx = x + 0.5 - cx, dz = z + 0.5 - cz;
        const double d = std::sqrt(dx * dx + dz * dz);
        if (d <= r && (in <= 0 || d > in)) cells_.insert({x, y, z});
      }
  }
  return *this;
}

Voxels& Voxels::Dome(double cx, double cz, double radius, int y0, double inner) {
  const int reach = static_cast<int>(std::ceil(radius)) + 1;
  for (int y = y0; y < y0 + reach; ++y)
    for (int x = static_cast<int>(std::floor(cx)) - reach; x <= static_cast<int>(cx) + reach; ++x)
      for (int z = static_cast<int>(std::floor(cz)) - reach; z <= static_cast<int>(cz) + reach;
           ++z) {
        const double dx = x + 0.5 - cx, dy = y - y0 + 0.5, dz = z + 0.5 - cz;
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d <= radius && (inner <= 0 || d > inner)) cells_.insert({x, y, z});
      }
  return *this;
}

Voxels& Voxels::Gable(int x0, int z0, int x1, int z1, int y0, int thickness) {
  for (int k = 0; z0 + k < z1 - k; ++k) {
    const int y = y0 + k;
    for (int t = 0; t < thickness && z0 + k + t < z1 - k - t; ++t) {
      Box(x0, y, z0 + k + t, x1, y + 1, z0 + k + t + 1);
      Box(x0, y, z1 - k - t - 1, x1, y + 1, z1 - k - t);
    }
    // The gable ends close the triangle under the roof.
    Box(x0 + 1, y, z0 + k, x0 + 2, y + 1, z1 - k);
    Box(x1 - 2, y, z0 + k, x1 - 1, y + 1, z1 - k);
  }
  return *this;
}

Voxels& Voxels::Pyramid(int x0, int z0, int x1, int z1, int y0) {
  for (int k = 0; x0 + k < x1 - k && z0 + k < z1 - k; ++k)
    Box(x0 + k, y0 + k, z0 + k, x1 - k, y0 + k + 1, z1 - k);
  return *this;
}

Voxels& Voxels::Add(const Voxels& other) {
  cells_.insert(other.cells_.begin(), other.cells_.end());
  return *this;
}

Cell Voxels::Min() const {
  Cell m{1 << 20, 1 << 20, 1 << 20};
  for (const Cell& c : cells_) {
    m.x = std::min(m.x, c.x);
    m.y = std::min(m.y, c.y);
    m.z = std::min(m.z, c.z);
  }
  return m;
}

Cell Voxels::Max() const {
  Cell m{-(1 << 20), -(1 << 20), -(1 << 20)};
  for (const Cell& c : cells_) {
    m.x = std::max(m.x, c.x + 1);
    m.y = std::max(m.y, c.y + 1);
    m.z = std::max(m.z, c.z + 1);
  }
  return m;
}

void MeshData::AddQuad(const std::array<Vec3, 4>& corners, const Vec3& normal) {
  const int base = static_cast<int>(positions.size());
  for (const Vec3& p : corners) {
    positions.push_back(p);
    normals.push_back(normal);
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  triangles.push_back({base, base + 1, base + 2});
  triangles.push_back({base, base + 2, base + 3});
}

namespace {

struct Face {
  int dx, dy, dz;
};
constexpr Face kFaces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

/// The four corners of a cell face, in order around it (the writer orients the triangles).
std::array<Vec3, 4> FaceCorners(const Vec3& lo, const Vec3& hi, const Face& f) {
  if (f.dx > 0)
    return {{{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}};
  if (f.dx < 0)
    return {{{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}}};
  if (f.dy > 0)
    return {{{lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}}};
  if (f.dy < 0)
    return {{{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}}};
  if (f.dz > 0)
    return {{{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}};
  return {{{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}}};
}

}  // namespace

MeshData MeshOf(const Voxels& voxels, const Vec3& size, const Vec3& origin, double inset) {
  MeshData mesh;
  const Vec3 gap{size.x * inset, size.y * inset, size.z * inset};
  for (const Cell& c : voxels.Cells()) {
    const Vec3 lo{origin.x + c.x * size.x + gap.x, origin.y + c.y * size.y + gap.y,
                  origin.z + c.z * size.z + gap.z};
    const Vec3 hi{origin.x + (c.x + 1) * size.x - gap.x, origin.y + (c.y + 1) * size.y - gap.y,
                  origin.z + (c.z + 1) * size.z - gap.z};
    for (const Face& f : kFaces) {
      if (inset <= 0.0 && voxels.Has({c.x + f.dx, c.y + f.dy, c.z + f.dz})) continue;
      mesh.AddQuad(FaceCorners(lo, hi, f), {double(f.dx), double(f.dy), double(f.dz)});
    }
  }
  return mesh;
}

namespace {

std::string Num(double v) {
  // Fixed decimals keep the files stable across platforms; -0 is written as 0.
  if (std::abs(v) < 5e-7) v = 0.0;
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

}  // namespace

std::string ObjText(const MeshData& mesh) {
  std::string out = "# Generated by tools/building-generator; do not edit.\n";
  // The engine is left-handed: the file holds the mirror image (x negated), so that reading
  // it back mirrors it into place.
  for (const Vec3& p : mesh.positions)
    out += "v " + Num(-p.x) + " " + Num(p.y) + " " + Num(p.z) + "\n";
  for (const Vec3& n : mesh.normals)
    out += "vn " + Num(-n.x) + " " + Num(n.y) + " " + Num(n.z) + "\n";
  for (auto t : mesh.triangles) {
    // Counter-clockwise about the (mirrored) normal, as OBJ wants its front faces.
    const Vec3& a = mesh.positions[t[0]];
    const Vec3& b = mesh.positions[t[1]];
    const Vec3& c = mesh.positions[t[2]];
    const Vec3 u{-(b.x - a.x), b.y - a.y, b.z - a.z};
    const Vec3 w{-(c.x - a.x), c.y - a.y, c.z - a.z};
    const Vec3 cross{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    const Vec3& n = mesh.normals[t[0]];
    if (cross.x * -n.x + cross.y * n.y + cross.z * n.z < 0) std::swap(t[1], t[2]);
    out += "f";
    for (int i : t)
      out += " " + std::to_string(i + 1) + "//" + std::to_string(i + 1);
    out += "\n";
  }
  return out;
}

}  // namespace building_generator
