/*
 * Checks rectangles stored as a corner and a size, including sizes that are negative. The overlap
 * and containment tests run each row with and without the flag that accepts negative sizes. The
 * rest cover edge setters, which are applied in sequence to one rectangle, and the mapping between
 * points and 0..1 coordinates.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/math/math_test_support.h"

namespace {

using engine::Rect;
using engine::Vector2;
using math_testing::Near;

struct OverlapCase {
  Rect a;
  Rect b;
  bool overlaps;
  // Expected result when the flag is passed and a negative width or height counts as a span to the
  // other side of (x, y).
  bool overlapsAllowingInverse;
};

TEST(Rect, OverlapsNeedsSharedInterior) {
  const std::vector<OverlapCase> cases = {
      {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), true, true},
      {Rect(0, 0, 10, 10), Rect(2, 2, 1, 1), true, true},     // Inside.
      {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), false, false},  // Touching edges.
      {Rect(0, 0, 10, 10), Rect(0, 10, 5, 5), false, false},
      {Rect(0, 0, 10, 10), Rect(-5, 20, 30, 1), false, false},  // Apart on one axis only.
      {Rect(10, 0, -10, 10), Rect(5, 5, 10, 10), false, true},  // Negative width spans 0..10.
      {Rect(0, 10, 10, -10), Rect(-1, -1, 2, 2), false, true},
      {Rect(10, 10, -5, -5), Rect(6, 6, 1, 1), false, true},
  };
  for (const OverlapCase& c : cases) {
    EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps)
        << testing::PrintToString(c.a) << testing::PrintToString(c.b);
    // Overlap must not depend on which rectangle is asked, so each row is also run with the two
    // swapped.
    EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps);
    EXPECT_EQ(c.a.Overlaps(c.b, true), c.overlapsAllowingInverse);
    EXPECT_EQ(c.b.Overlaps(c.a, true), c.overlapsAllowingInverse);
  }
}

struct ContainsCase {
  Rect rect;
  Vector2 point;
  bool contains;
  bool containsAllowingInverse;
};

TEST(Rect, ContainsIncludesMinimumEdgesOnly) {
  // A point on the minimum edge is inside and one on the maximum edge is not, so rectangles laid
  // side by side never both claim a shared edge. With a negative width the included edge is still
  // the one at x, here 10, and the far edge at 0 is excluded.
  const std::vector<ContainsCase> cases = {
      {Rect(0, 0, 10, 10), Vector2(5, 5), true, true},
      {Rect(0, 0, 10, 10), Vector2(0, 0), true, true},
      {Rect(0, 0, 10, 10), Vector2(10, 5), false, false},
      {Rect(0, 0, 10, 10), Vector2(5, 10), false, false},
      {Rect(0, 0, 10, 10), Vector2(-0.001f, 5), false, false},
      {Rect(10, 0, -10, 10), Vector2(5, 5), false, true},
      {Rect(10, 0, -10, 10), Vector2(10, 5), false, true},  // (x, y) stays inside.
      {Rect(10, 0, -10, 10), Vector2(0, 5), false, false},
  };
  for (const ContainsCase& c : cases) {
    EXPECT_EQ(c.rect.Contains(c.point), c.contains) << testing::PrintToString(c.point);
    EXPECT_EQ(c.rect.Contains(c.point, true), c.containsAllowingInverse)
        << testing::PrintToString(c.point);
  }
}

TEST(Rect, EdgeSettersKeepTheOppositeEdge) {
  Rect r(1, 2, 10, 20);
  // The right edge stays at 1 + 10 = 11, so the width becomes 11 - 3 = 8. Each step below starts
  // from the result of the one before.
  r.SetXMin(3);
  EXPECT_EQ(r, Rect(3, 2, 8, 20));
  r.SetYMax(12);
  EXPECT_EQ(r, Rect(3, 2, 8, 10));
  r.SetMin(Vector2(0, 0));
  EXPECT_EQ(r, Rect(0, 0, 11, 12));
  // Unlike the edge setters, this keeps the size and moves the rectangle: x becomes 0 - 11 / 2 =
  // -5.5.
  r.SetCenter(Vector2(0, 0));
  EXPECT_EQ(r, Rect(-5.5f, -6, 11, 12));
  EXPECT_EQ(r.max(), Vector2(5.5f, 6));
  EXPECT_EQ(Rect::MinMaxRect(-1, -2, 3, 4), Rect(-1, -2, 4, 6));
}

TEST(Rect, NormalizedCoordinatesRoundTripAndClamp) {
  const Rect r(10, 20, 100, 50);
  const std::vector<Vector2> normalized = {Vector2(0, 0), Vector2(1, 1), Vector2(0.25f, 0.8f)};
  for (const Vector2& n : normalized)
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, Rect::NormalizedToPoint(r, n)), n, 1e-6f));
  EXPECT_EQ(Rect::NormalizedToPoint(r, Vector2(0.5f, 0.5f)), r.center());
  // Each coordinate is clamped on its own: -1 becomes 0, giving x = 10, and 2 becomes 1, giving y
  // = 20 + 50 = 70.
  EXPECT_EQ(Rect::NormalizedToPoint(r, Vector2(-1, 2)), Vector2(10, 70));
  EXPECT_EQ(Rect::PointToNormalized(r, Vector2(0, 1000)), Vector2(0, 1));
  // A rectangle without size has nothing to divide by, and the answer is defined as 0 on both
  // axes.
  EXPECT_EQ(Rect::PointToNormalized(Rect(5, 5, 0, 0), Vector2(7, 7)), Vector2(0, 0));
}

}  // namespace
