/*
 * Exercises an axis-aligned box that stores its centre and half its size, and derives its corners
 * from them. Growth is checked on one box mutated step by step, so those expectations depend on
 * the order of the calls. Containment, intersection and transformation run from tables of cases,
 * and a failing row prints the input or the derivation it came from. Transformed boxes are
 * compared both with hand-worked values and with a box rebuilt from corners.
 */
#include "engine/math/bounds.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/math/math_test_support.h"

namespace {

using engine::Bounds;
using engine::Vector3;

// The second argument is halved on storing: size (2, 4, 6) gives extents (1, 2, 3), so min is
// centre minus extents, (0, 0, 0).
TEST(Bounds, ConstructorTakesTheFullSize) {
  const Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
  EXPECT_EQ(b.extents, Vector3(1, 2, 3));
  EXPECT_EQ(b.min(), Vector3(0, 0, 0));
  EXPECT_EQ(b.max(), Vector3(2, 4, 6));
  EXPECT_EQ(b.size(), Vector3(2, 4, 6));
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
  // Starts as a single point at the origin, and that point stays inside however the box grows.
  Bounds b(Vector3::zero, Vector3::zero);
  for (const Vector3& p : {Vector3(1, -2, 0), Vector3(-3, 1, 2), Vector3(0, 0, 0.5f)})
    b.Encapsulate(p);
  EXPECT_EQ(b.min(), Vector3(-3, -2, 0));
  EXPECT_EQ(b.max(), Vector3(1, 1, 2));

  // This box spans 9..11 in x and -1..1 in y and z, so only the upper x and the lower z move.
  b.Encapsulate(Bounds(Vector3(10, 0, 0), Vector3(2, 2, 2)));
  EXPECT_EQ(b.min(), Vector3(-3, -2, -1));
  EXPECT_EQ(b.max(), Vector3(11, 1, 2));

  // A box already inside changes nothing.
  const Bounds before = b;
  b.Encapsulate(Bounds(Vector3(0, 0, 0), Vector3(1, 1, 1)));
  EXPECT_EQ(b, before);

  // Expand adds to the full size, so each face moves by half of it: the lower x goes from -3 to
  // -4.
  b.Expand(2);
  EXPECT_EQ(b.min(), Vector3(-4, -3, -2));
  b.SetMinMax(Vector3(0, 0, 0), Vector3(4, 4, 4));
  EXPECT_EQ(b.center, Vector3(2, 2, 2));
}

// The squared distance runs from the point to the nearest point of the box, hence 0 inside and on
// the surface.
struct ContainsCase {
  Vector3 point;
  bool contains;
  float sqrDistance;
};

TEST(Bounds, ContainsIncludesFacesAndCorners) {
  const Bounds b(Vector3(0, 0, 0), Vector3(2, 4, 6));
  // The box spans ±1, ±2 and ±3. Point (2, 3, 3) is 1 outside in x and 1 in y, so its squared
  // distance is 1 + 1 = 2.
  const std::vector<ContainsCase> cases = {
      {Vector3(0, 0, 0), true, 0},
      {Vector3(1, 0, 0), true, 0},
      {Vector3(1, 2, 3), true, 0},
      {Vector3(-1, -2, -3), true, 0},
      {Vector3(1.01f, 0, 0), false, 0.0001f},
      {Vector3(0, 0, -5), false, 4},
      {Vector3(2, 3, 3), false, 2},
  };
  for (const ContainsCase& c : cases) {
    EXPECT_EQ(b.Contains(c.point), c.contains) << testing::PrintToString(c.point);
    EXPECT_NEAR(b.SqrDistance(c.point), c.sqrDistance, 1e-5f) << testing::PrintToString(c.point);
  }
  // Each axis is clamped on its own: 5 drops to 1, 1 stays, -9 rises to -3.
  EXPECT_EQ(b.ClosestPoint(Vector3(5, 1, -9)), Vector3(1, 1, -3));
}

struct IntersectCase {
  Bounds other;
  bool intersects;
};

TEST(Bounds, IntersectsWhenSharingAnyPoint) {
  // Spans -1..1 on each axis, so a size 2 box at x = 2 starts exactly at 1 and touches, while one
  // at 2.1 starts at 1.1 and misses.
  const Bounds b(Vector3(0, 0, 0), Vector3(2, 2, 2));
  const std::vector<IntersectCase> cases = {
      {Bounds(Vector3(1.5f, 0, 0), Vector3(2, 2, 2)), true},
      {Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2)), true},           // Touching faces.
      {Bounds(Vector3(2, 2, 2), Vector3(2, 2, 2)), true},           // Touching corners.
      {Bounds(Vector3(0, 0, 0), Vector3(0.5f, 0.5f, 0.5f)), true},  // Inside.
      {Bounds(Vector3(0, 0, 0), Vector3(10, 10, 10)), true},        // Around.
      {Bounds(Vector3(2.1f, 0, 0), Vector3(2, 2, 2)), false},
      {Bounds(Vector3(0, 0, 5), Vector3(2, 2, 2)), false},  // Apart on one axis only.
  };
  for (const IntersectCase& c : cases) {
    EXPECT_EQ(b.Intersects(c.other), c.intersects) << testing::PrintToString(c.other);
    // Swapping the two boxes must not change the answer.
    EXPECT_EQ(c.other.Intersects(b), c.intersects) << testing::PrintToString(c.other);
  }
}

struct TransformCase {
  engine::Matrix4x4 matrix;
  Vector3 center;
  Vector3 extents;
  const char* derivation;
};

TEST(Bounds, LocalBoxToWorldBox) {
  using engine::Matrix4x4;
  using engine::Quaternion;
  // A box centred at (1, 0, 0) with extents (1, 2, 3).
  const Bounds local(Vector3(1, 0, 0), Vector3(2, 4, 6));
  // Sine and cosine of 45 degrees, about 0.7071. The rotated box reaches 3 * r, about 2.1213, in x
  // and y.
  const float r = 1.0f / engine::Mathf::Sqrt(2.0f);
  const std::vector<TransformCase> cases = {
      {Matrix4x4::identity, Vector3(1, 0, 0), Vector3(1, 2, 3), "unchanged"},
      {Matrix4x4::Translate(Vector3(0, 5, 0)), Vector3(1, 5, 0), Vector3(1, 2, 3), "moved up 5"},
      {Matrix4x4::TRS(Vector3(10, 0, 0), Quaternion::Euler(0, 90, 0), Vector3::one),
       Vector3(10, 0, -1), Vector3(3, 2, 1),
       "a yaw of 90 turns x into -z and z into x: the centre (1,0,0) goes to (0,0,-1)"},
      {Matrix4x4::TRS(Vector3(10, 0, 0), Quaternion::Euler(0, 90, 0), Vector3(2, 1, 1)),
       Vector3(10, 0, -2), Vector3(3, 2, 2), "scaled first: centre (2,0,0), extents (2,2,3)"},
      {Matrix4x4::Rotate(Quaternion::Euler(0, 0, 45)), Vector3(r, r, 0), Vector3(3 * r, 3 * r, 3),
       "45 about z: each of x, y reaches 1·r + 2·r"},
      {Matrix4x4::Scale(Vector3(-1, 1, 1)), Vector3(-1, 0, 0), Vector3(1, 2, 3),
       "a mirror keeps the extents positive"},
  };
  for (const TransformCase& c : cases) {
    const Bounds world = local.TransformedBy(c.matrix);
    EXPECT_TRUE(math_testing::Near(world.center, c.center, 1e-5f)) << c.derivation;
    EXPECT_TRUE(math_testing::Near(world.extents, c.extents, 1e-5f)) << c.derivation;
    // Independent check: the box of the eight transformed corners.
    Bounds corners(c.matrix.MultiplyPoint3x4(local.min()), Vector3::zero);
    // The low three bits of i pick max or min for x, y and z: i = 5 takes max x, min y, max z. The
    // box was seeded with a real corner, so the origin is not drawn in by accident.
    for (int i = 0; i < 8; ++i) {
      const Vector3 corner(i & 1 ? local.max().x : local.min().x,
                           i & 2 ? local.max().y : local.min().y,
                           i & 4 ? local.max().z : local.min().z);
      corners.Encapsulate(c.matrix.MultiplyPoint3x4(corner));
    }
    EXPECT_TRUE(math_testing::Near(world.min(), corners.min(), 1e-5f)) << c.derivation;
    EXPECT_TRUE(math_testing::Near(world.max(), corners.max(), 1e-5f)) << c.derivation;
  }
}

}  // namespace
