#include "engine/ui/image_mesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Color32;
using engine::Rect;
using engine::Vector2;
using engine::Vector4;
using engine::ui::FillMethod;
using engine::ui::ImageMesh;
using engine::ui::SpriteGeometry;
using engine::ui::UIVertex;
using engine::ui::VertexHelper;

constexpr Color32 kWhite{255, 255, 255, 255};

/// A quad as it is written by hand: its corners and its UV corners.
struct Quad {
  Vector2 posMin, posMax, uvMin, uvMax;
};

/// The vertices of hand-written quads in the mesh's order (bl, tl, tr, br per quad).
std::vector<Vector4> Expand(const std::vector<Quad>& quads) {
  std::vector<Vector4> out;  // x, y, u, v
  for (const Quad& q : quads) {
    out.push_back({q.posMin.x, q.posMin.y, q.uvMin.x, q.uvMin.y});
    out.push_back({q.posMin.x, q.posMax.y, q.uvMin.x, q.uvMax.y});
    out.push_back({q.posMax.x, q.posMax.y, q.uvMax.x, q.uvMax.y});
    out.push_back({q.posMax.x, q.posMin.y, q.uvMax.x, q.uvMin.y});
  }
  return out;
}

void ExpectVertices(const VertexHelper& vh, const std::vector<Vector4>& expected) {
  ASSERT_EQ(vh.currentVertCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const UIVertex& v = vh.vertices()[i];
    SCOPED_TRACE("vertex " + std::to_string(i));
    EXPECT_NEAR(v.position.x, expected[i].x, 1e-3f);
    EXPECT_NEAR(v.position.y, expected[i].y, 1e-3f);
    EXPECT_NEAR(v.uv0.x, expected[i].z, 1e-5f);
    EXPECT_NEAR(v.uv0.y, expected[i].w, 1e-5f);
    EXPECT_EQ(v.color, kWhite);
  }
}

std::vector<int> QuadIndices(int quads) {
  std::vector<int> out;
  for (int q = 0; q < quads; ++q)
    out.insert(out.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 2, 4 * q + 3, 4 * q});
  return out;
}

std::vector<int> FanIndices(int vertices) {
  std::vector<int> out;
  for (int i = 1; i + 1 < vertices; ++i)
    out.insert(out.end(), {0, i, i + 1});
  return out;
}

// A 40 x 40 sprite with a 10-unit border all round, a quarter of its UVs each side.
SpriteGeometry Bordered() {
  SpriteGeometry g;
  g.outerUV = {0, 0, 1, 1};
  g.innerUV = {0.25f, 0.25f, 0.75f, 0.75f};
  g.border = {10, 10, 10, 10};
  g.size = {40, 40};
  return g;
}

TEST(ImageMeshTest, SlicedKeepsBordersAndStretchesTheMiddle) {
  VertexHelper vh;
  ImageMesh::Sliced(vh, Rect{0, 0, 100, 50}, Bordered(), true, kWhite);
  // Columns 0|10|90|100 and rows 0|10|40|50, bottom row first.
  ExpectVertices(vh, Expand({
                         {{0, 0}, {10, 10}, {0, 0}, {0.25f, 0.25f}},
                         {{10, 0}, {90, 10}, {0.25f, 0}, {0.75f, 0.25f}},
                         {{90, 0}, {100, 10}, {0.75f, 0}, {1, 0.25f}},
                         {{0, 10}, {10, 40}, {0, 0.25f}, {0.25f, 0.75f}},
                         {{10, 10}, {90, 40}, {0.25f, 0.25f}, {0.75f, 0.75f}},
                         {{90, 10}, {100, 40}, {0.75f, 0.25f}, {1, 0.75f}},
                         {{0, 40}, {10, 50}, {0, 0.75f}, {0.25f, 1}},
                         {{10, 40}, {90, 50}, {0.25f, 0.75f}, {0.75f, 1}},
                         {{90, 40}, {100, 50}, {0.75f, 0.75f}, {1, 1}},
                     }));
  EXPECT_EQ(vh.indices(), QuadIndices(9));
}

TEST(ImageMeshTest, SlicedWithoutCentreAndWithBordersWiderThanTheRect) {
  VertexHelper hollow;
  ImageMesh::Sliced(hollow, Rect{0, 0, 100, 50}, Bordered(), false, kWhite);
  EXPECT_EQ(hollow.currentVertCount(), 8 * 4);

  // 15 wide: the two 10-unit borders shrink to 7.5 each, and the empty middle column goes.
  VertexHelper narrow;
  ImageMesh::Sliced(narrow, Rect{5, 0, 15, 20}, Bordered(), true, kWhite);
  ExpectVertices(narrow, Expand({
                             {{5, 0}, {12.5f, 10}, {0, 0}, {0.25f, 0.25f}},
                             {{12.5f, 0}, {20, 10}, {0.75f, 0}, {1, 0.25f}},
                             {{5, 10}, {12.5f, 20}, {0, 0.75f}, {0.25f, 1}},
                             {{12.5f, 10}, {20, 20}, {0.75f, 0.75f}, {1, 1}},
                         }));
}

TEST(ImageMeshTest, TiledRepeatsTheSpriteAndCutsTheLastTile) {
  SpriteGeometry g;
  g.size = {40, 40};
  VertexHelper vh;
  ImageMesh::Tiled(vh, Rect{0, 0, 100, 30}, g, true, kWhite);
  ExpectVertices(vh, Expand({
                         {{0, 0}, {40, 30}, {0, 0}, {1, 0.75f}},
                         {{40, 0}, {80, 30}, {0, 0}, {1, 0.75f}},
                         {{80, 0}, {100, 30}, {0, 0}, {0.5f, 0.75f}},
                     }));
}

struct FillCase {
  std::string name;
  Rect rect;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  std::vector<Vector4> vertices;  // x, y, u, v
  std::vector<int> indices;
};

class ImageFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFillTest, GivesTheHandDerivedFan) {
  const FillCase& c = GetParam();
  VertexHelper vh;
  ImageMesh::Filled(vh, c.rect, {0, 0, 1, 1}, c.method, c.origin, c.clockwise, c.amount, kWhite);
  ExpectVertices(vh, c.vertices);
  EXPECT_EQ(vh.indices(), c.indices);
}

// Radial fans: the centre first, then the start of the sweep, the corners passed and its end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFillTest,
    ::testing::Values(
        FillCase{"HorizontalFromTheRight",
                 {0, 0, 100, 20},
                 FillMethod::Horizontal,
                 1,
                 true,
                 0.3f,
                 Expand({{{70, 0}, {100, 20}, {0.7f, 0}, {1, 1}}}),
                 QuadIndices(1)},
        FillCase{"VerticalFromTheBottom",
                 {0, 0, 20, 100},
                 FillMethod::Vertical,
                 0,
                 true,
                 0.25f,
                 Expand({{{0, 0}, {20, 25}, {0, 0}, {1, 0.25f}}}),
                 QuadIndices(1)},
        // From six o'clock clockwise a quarter turn: past the bottom-left corner to nine.
        FillCase{"Radial360QuarterClockwiseFromTheBottom",
                 {0, 0, 100, 100},
                 FillMethod::Radial360,
                 0,
                 true,
                 0.25f,
                 {{50, 50, 0.5f, 0.5f}, {50, 0, 0.5f, 0}, {0, 0, 0, 0}, {0, 50, 0, 0.5f}},
                 FanIndices(4)},
        // From twelve anticlockwise 216 degrees: past three corners, ending on the bottom
        // edge 36 degrees short of six o'clock's opposite, at x = 0.5 + 0.5 tan 36.
        FillCase{"Radial360MostlyAnticlockwiseFromTheTop",
                 {0, 0, 100, 100},
                 FillMethod::Radial360,
                 2,
                 false,
                 0.6f,
                 {{50, 50, 0.5f, 0.5f},
                  {50, 100, 0.5f, 1},
                  {0, 100, 0, 1},
                  {0, 0, 0, 0},
                  {86.327f, 0, 0.86327f, 0}},
                 FanIndices(5)},
        // Around the bottom-left corner, half of the quarter: up the left edge to the diagonal.
        FillCase{"Radial90HalfFromTheBottomLeft",
                 {0, 0, 100, 100},
                 FillMethod::Radial90,
                 0,
                 true,
                 0.5f,
                 {{0, 0, 0, 0}, {0, 100, 0, 1}, {100, 100, 1, 1}},
                 FanIndices(3)},
        // Around the middle of the bottom edge, from the left a quarter turn to straight up;
        // angles are taken in the normalised square, so the 2:1 rect changes nothing.
        FillCase{"Radial180HalfFromTheBottom",
                 {0, 0, 200, 100},
                 FillMethod::Radial180,
                 0,
                 true,
                 0.5f,
                 {{100, 0, 0.5f, 0}, {0, 0, 0, 0}, {0, 100, 0, 1}, {100, 100, 0.5f, 1}},
                 FanIndices(4)},
        FillCase{"FullIsTheWholeRect",
                 {0, 0, 10, 10},
                 FillMethod::Radial360,
                 0,
                 true,
                 1.0f,
                 Expand({{{0, 0}, {10, 10}, {0, 0}, {1, 1}}}),
                 QuadIndices(1)},
        FillCase{"EmptyIsNothing", {0, 0, 10, 10}, FillMethod::Radial360, 0, true, 0.0f, {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(ImageMeshTest, PreserveAspectShrinksTheLongAxisAroundThePivot) {
  const Rect r = ImageMesh::PreserveAspect(Rect{0, 0, 100, 50}, {0.5f, 0.5f}, {20, 20});
  EXPECT_EQ(r, (Rect{25, 0, 50, 50}));
  const Rect low = ImageMesh::PreserveAspect(Rect{0, 0, 50, 100}, {0.5f, 0.0f}, {20, 10});
  EXPECT_EQ(low, (Rect{0, 0, 50, 25}));
}

}  // namespace
