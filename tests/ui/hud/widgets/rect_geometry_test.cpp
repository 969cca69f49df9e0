#include "ui/hud/widgets/rect_geometry.h"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using Common::UI::RectGeometry;
using engine::Vector2;
using math_testing::Near;

TEST(RectGeometry, InvariantAnchorsKeepTheCornerInPlace) {
  const Vector2 parent(500, 1000);
  RectGeometry g({0, 0}, {1, 0.5f}, {10, 20}, {-30, -40});
  g.SetInvariantAnchorMin({0, 1}, parent);
  EXPECT_TRUE(Near(g.offsetMin, Vector2(10, -980), 1e-4f)) << "moved by -1000 along y";
  EXPECT_TRUE(Near(g.anchorMin, Vector2(0, 1), 0));
  // The corner in parent units: anchor x size + offset, the same before and after.
  EXPECT_FLOAT_EQ(g.anchorMin.y * parent.y + g.offsetMin.y, 20.0f);
  g.SetInvariantAnchorMax({0.5f, 1}, parent);
  EXPECT_TRUE(Near(g.offsetMax, Vector2(220, -540), 1e-4f));
  EXPECT_FLOAT_EQ(g.anchorMax.x * parent.x + g.offsetMax.x, 470.0f);
}

TEST(RectGeometry, SqrDistanceSumsBothCornersInParentUnits) {
  const Vector2 parent(100, 200);
  const RectGeometry a({0, 0}, {1, 1});
  const RectGeometry b({0, 0.5f}, {1, 1}, {3, -96}, {0, 0});
  EXPECT_FLOAT_EQ(a.SqrDistance(b, parent), 3 * 3 + 4 * 4);
  EXPECT_FLOAT_EQ(a.SqrDistance(a, parent), 0.0f);
}

TEST(RectGeometry, ClampReexpressesTheBoundsOnItsOwnAnchors) {
  const Vector2 parent(1000, 1000);
  // Bounds anchored to the bottom; the geometry to the whole parent.
  const RectGeometry min({0, 0}, {1, 0}, {0, 0}, {0, 200});
  const RectGeometry max({0, 0}, {1, 0}, {0, 0}, {0, 900});
  RectGeometry tall = RectGeometry::Full();  // its top at 1000, above the max's 900
  tall.Clamp(min, max, parent);
  EXPECT_TRUE(Near(tall.offsetMax, Vector2(0, -100), 1e-4f)) << "the max's top, on anchor 1";
  EXPECT_TRUE(Near(tall.anchorMax, Vector2(1, 1), 0)) << "anchors stay";

  RectGeometry inside({0, 0}, {1, 1}, {0, 0}, {0, -500});
  const RectGeometry before = inside;
  inside.Clamp(min, max, parent);
  EXPECT_EQ(inside, before);

  RectGeometry low({0, 0}, {1, 1}, {0, 0}, {0, -950});
  low.Clamp(min, max, parent);
  EXPECT_TRUE(Near(low.offsetMax, Vector2(0, -800), 1e-4f)) << "raised to the min's top";
}

TEST(RectGeometry, LerpClampsTAndApplySetsTheRect) {
  const RectGeometry a({0, 0}, {1, 1}, {0, 0}, {0, 0});
  const RectGeometry b({0, 0}, {1, 0}, {10, 0}, {-10, 400});
  EXPECT_TRUE(Near(RectGeometry::Lerp(a, b, 0.25f).offsetMax, Vector2(-2.5f, 100), 1e-4f));
  EXPECT_TRUE(Near(RectGeometry::Lerp(a, b, 0.25f).anchorMax, Vector2(1, 0.75f), 1e-6f));
  EXPECT_EQ(RectGeometry::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(RectGeometry::Lerp(a, b, -1.0f), a);
}

class RectGeometryOnRects : public testing_support::EngineFixture {};

TEST_F(RectGeometryOnRects, ApplyAndReadBack) {
  MainScene();
  auto& parent = ui_test::MakeRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 800});
  auto& child = ui_test::MakeRect("Child", &parent);
  const RectGeometry g({0, 0}, {1, 0.5f}, {10, 20}, {-30, -40});
  g.Apply(child);
  EXPECT_TRUE(Near(child.rect().size(), Vector2(360, 340), 1e-3f));
  EXPECT_EQ(RectGeometry(child), g);
}

}  // namespace
