#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_screen.h"
#include "tests/engine/ui/ui_test_support.h"

namespace ui_test {

// Reads the rect inside the callback, so a recorded size shows what the rect already reports at
// the moment of the notification, and the length of the list shows how often it came.
class DimensionsProbe : public engine::ui::UIBehaviour {
  ENGINE_TYPE(DimensionsProbe, engine::ui::UIBehaviour)

 public:
  void OnRectTransformDimensionsChange() override {
    sizes.push_back(rectTransform()->rect().size());
  }
  void OnCanvasGroupChanged() override { ++groupChanges; }
  std::vector<engine::Vector2> sizes;
  int groupChanges = 0;
};

}  // namespace ui_test

// The registration stands at global scope and names the class in full, so the namespace is closed
// before it and opened again after it.
ENGINE_REGISTER_TYPE(ui_test::DimensionsProbe, "Tests.DimensionsProbe")

namespace ui_test {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

class RectTransformTest : public testing_support::EngineFixture {
 protected:
  RectTransformTest() {
    MainScene();
    parent = &MakeRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
  }
  RectTransform* parent = nullptr;
};

// The first five fields are the input, the rest the expected result. The offsets are the distances
// of the rect's lower-left and upper-right corners from the matching anchors: offsetMin is
// anchoredPosition - sizeDelta * pivot, and offsetMax is offsetMin + sizeDelta.
struct RectCase {
  Vector2 anchorMin, anchorMax, sizeDelta, anchoredPosition, pivot;
  Rect rect;
  Vector2 localPosition, offsetMin, offsetMax;
};

// The parent is 200 x 100 with its pivot in the middle: its rect spans (-100, -50)..(100, 50).
TEST_F(RectTransformTest, RectPositionAndOffsetsFollowAnchorsPivotAndSize) {
  const RectCase cases[] = {
      // stretched over the whole parent
      {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {-100, -50, 200, 100}, {0, 0}, {0, 0}, {0, 0}},
      // fixed size at the bottom-left corner, pivot at its own bottom-left
      {{0, 0}, {0, 0}, {20, 10}, {10, 5}, {0, 0}, {0, 0, 20, 10}, {-90, -45}, {10, 5}, {30, 15}},
      // a bar stretched along the bottom edge
      {{0, 0},
       {1, 0},
       {0, 30},
       {0, 15},
       {0.5f, 0.5f},
       {-100, -15, 200, 30},
       {0, -35},
       {0, 0},
       {0, 30}},
      // a partial horizontal span, shrunk, pivot at the top-right
      {{0.25f, 0.5f},
       {0.75f, 0.5f},
       {-20, 40},
       {5, -5},
       {1, 1},
       {-80, -40, 80, 40},
       {55, -5},
       {25, -45},
       {5, -5}},
  };
  for (const auto& c : cases) {
    auto& rt = MakeRect("Child", parent, c.anchorMin, c.anchorMax, c.sizeDelta, c.anchoredPosition,
                        c.pivot);
    SCOPED_TRACE(testing::Message() << "anchors " << c.anchorMin.x << "," << c.anchorMin.y << " "
                                    << c.anchorMax.x << "," << c.anchorMax.y);
    // The last case traced along x: anchors 0.25 and 0.75 span -50..50, and 100 - 20 gives a width
    // of 80. Pivot 1 puts the reference point at the right anchor, so the local position is 50 + 5
    // = 55. offsetMin is 5 - (-20) * 1 = 25 and offsetMax is 25 - 20 = 5.
    EXPECT_EQ(rt.rect(), c.rect);
    const Vector3 local = rt.transform().localPosition;
    EXPECT_EQ(Vector2(local.x, local.y), c.localPosition);
    EXPECT_EQ(rt.offsetMin(), c.offsetMin);
    EXPECT_EQ(rt.offsetMax(), c.offsetMax);
  }
}

TEST_F(RectTransformTest, ChangingAnchorsKeepsAnchoredPositionAndSizeDelta) {
  auto& rt = MakeRect("Child", parent, {0, 0}, {0, 0}, {20, 10}, {10, 5}, {0, 0});
  rt.SetAnchorMax({1, 1});
  EXPECT_EQ(rt.anchoredPosition(), Vector2(10, 5));
  EXPECT_EQ(rt.sizeDelta(), Vector2(20, 10));
  // The rect follows the new anchors: the parent's size plus the size delta.
  EXPECT_EQ(rt.rect(), Rect(0, 0, 220, 110));
  rt.SetAnchorMin({0.5f, 0.5f});
  // The anchors now span half the parent, 100 x 50, and the size delta adds 20 x 10.
  EXPECT_EQ(rt.rect(), Rect(0, 0, 120, 60));
  const Vector3 local = rt.transform().localPosition;
  // With the pivot at (0, 0) the reference point is the lower anchor, here the parent's middle, so
  // the local position equals the anchored position.
  EXPECT_EQ(Vector2(local.x, local.y), Vector2(10, 5));
}

TEST_F(RectTransformTest, SettingOffsetsKeepsTheOppositeCorner) {
  auto& rt = MakeRect("Child", parent, {0, 0}, {1, 1}, {-20, -20}, {0, 0}, {0.5f, 0.5f});
  const Vector2 max = rt.offsetMax();
  rt.SetOffsetMin({30, 5});
  EXPECT_EQ(rt.offsetMin(), Vector2(30, 5));
  EXPECT_EQ(rt.offsetMax(), max);
  const Vector2 min = rt.offsetMin();
  rt.SetOffsetMax({-40, 0});
  EXPECT_EQ(rt.offsetMax(), Vector2(-40, 0));
  EXPECT_EQ(rt.offsetMin(), min);
  // Insets of 30 and 40 leave 130 of the 200 width; 5 and 0 leave 95 of the 100 height.
  EXPECT_EQ(rt.rect().size(), Vector2(130, 95));
}

TEST_F(RectTransformTest, CornersInLocalAndWorldSpace) {
  parent->transform().localPosition = Vector3{1000, 500, 0};
  parent->transform().localScale = Vector3{2, 2, 1};
  auto& rt = MakeRect("Child", parent, {0, 0}, {0, 0}, {20, 10}, {10, 5}, {0, 0});
  std::array<Vector3, 4> local{}, world{};
  rt.GetLocalCorners(local);
  EXPECT_EQ(local[0], Vector3(0, 0, 0));
  EXPECT_EQ(local[1], Vector3(0, 10, 0));
  EXPECT_EQ(local[2], Vector3(20, 10, 0));
  EXPECT_EQ(local[3], Vector3(20, 0, 0));
  rt.GetWorldCorners(world);
  // The child's pivot sits at (-90, -45) in the parent, scaled by 2 about (1000, 500).
  EXPECT_EQ(world[0], Vector3(820, 410, 0));
  // Corners run bottom-left, top-left, top-right, bottom-right, so index 2 lies opposite index 0:
  // the 20 x 10 size doubled and added to (820, 410).
  EXPECT_EQ(world[2], Vector3(860, 430, 0));
}

struct EdgeCase {
  RectTransform::Edge edge;
  float inset, size;
  Rect inParent;  ///< the child's rect in the parent's space
};

TEST_F(RectTransformTest, InsetAndSizeFromEachParentEdge) {
  const EdgeCase cases[] = {
      {RectTransform::Edge::Left, 10, 50, {-90, -50, 50, 100}},
      {RectTransform::Edge::Right, 10, 50, {40, -50, 50, 100}},
      {RectTransform::Edge::Top, 5, 20, {-100, 25, 200, 20}},
      {RectTransform::Edge::Bottom, 5, 20, {-100, -45, 200, 20}},
  };
  for (const auto& c : cases) {
    // The pivot is off centre on both axes, so a result that depended on it would miss the
    // expected rect.
    auto& rt = MakeRect("Child", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.3f, 0.7f});
    rt.SetInsetAndSizeFromParentEdge(c.edge, c.inset, c.size);
    const Vector3 p = rt.transform().localPosition;
    const Rect r = rt.rect();
    SCOPED_TRACE(static_cast<int>(c.edge));
    // Adding the local position moves the rect from its own pivot's space into the parent's. For
    // the right edge the left side is 100 - 10 - 50 = 40; for the top edge the bottom is 50 - 5 -
    // 20 = 25. The other axis stays stretched.
    EXPECT_EQ(Rect(p.x + r.x, p.y + r.y, r.width, r.height), c.inParent);
  }
}

TEST_F(RectTransformTest, SizeWithCurrentAnchors) {
  auto& rt = MakeRect("Child", parent, {0, 0}, {1, 1}, {0, 0});
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 150);
  // The anchors span the parent's 200 x 100, so the size delta holds the difference: 50 - 200 and
  // 150 - 100.
  EXPECT_EQ(rt.sizeDelta(), Vector2(-150, 50));
  EXPECT_EQ(rt.rect().size(), Vector2(50, 150));
}

TEST_F(RectTransformTest, SizeChangesNotifyTheObjectAndDescendantsOnce) {
  auto& child = MakeRect("Child", parent, {0, 0}, {1, 1}, {0, 0});
  auto& probe = *child.gameObject().AddComponent<DimensionsProbe>();
  // Drops whatever was recorded while the objects were set up, so the count below covers the three
  // calls that follow.
  probe.sizes.clear();
  parent->SetSizeDelta({300, 100});
  parent->SetAnchoredPosition({5, 5});  // moves, same size: no notification
  child.SetAnchoredPosition({1, 1});
  ASSERT_EQ(probe.sizes.size(), 1u);
  EXPECT_EQ(probe.sizes[0], Vector2(300, 100));
}

TEST_F(RectTransformTest, ReparentingWithSetParentKeepsTheWorldPlace) {
  auto& other = MakeRect("Other", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {300, 0});
  auto& rt = MakeRect("Child", parent, {0, 0}, {0, 0}, {20, 10}, {10, 5}, {0, 0});
  std::array<Vector3, 4> before{}, after{};
  rt.GetWorldCorners(before);
  // The two parents have different sizes and places, so the stored position has to change for the
  // corners to stay where they are. Two opposite corners pin down both place and size.
  rt.SetParent(&other, true);
  rt.GetWorldCorners(after);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[2]);
  // Without keeping the world position, the stored values stay and the rect follows them.
  const Vector2 kept = rt.anchoredPosition();
  rt.SetParent(parent, false);
  EXPECT_EQ(rt.anchoredPosition(), kept);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  auto& rt = MakeRect("Child", parent, {0, 0}, {0, 0}, {20, 10}, {10, 5}, {0, 0});
  rt.transform().localPosition = Vector3{-80, -40, 3};
  // Measured from the parent's bottom-left corner (-100, -50), where the anchors are: -80 + 100
  // and -40 + 50.
  EXPECT_EQ(rt.anchoredPosition(), Vector2(20, 10));
  rt.transform().SetPosition(Vector3{0, 0, 3});
  rt.SetAnchorMin({1, 1});  // the move is kept before the anchors change
  EXPECT_EQ(rt.anchoredPosition(), Vector2(100, 50));
  // The anchors' reference point is now the parent's top-right corner (100, 50).
  const Vector3 p = rt.transform().localPosition;
  // 100 + 100 and 50 + 50. The depth of 3 given to the transform survives the change of anchors.
  EXPECT_EQ(p, Vector3(200, 100, 3));
}

TEST_F(RectTransformTest, RootCanvasFillsTheScreenAtItsScaleFactor) {
  engine::ui::UIScreen::SetSize({1080, 1920});
  auto& canvas = MakeCanvas("Canvas");
  canvas.SetScaleFactor(2);
  auto& rt = *canvas.rectTransform();
  // The rect is in canvas units, the screen size divided by the factor of 2; the world corners
  // below are back in screen pixels.
  EXPECT_EQ(rt.rect().size(), Vector2(540, 960));
  std::array<Vector3, 4> world{};
  rt.GetWorldCorners(world);
  EXPECT_EQ(world[0], Vector3(0, 0, 0));
  EXPECT_EQ(world[2], Vector3(1080, 1920, 0));
  // A nested canvas takes its root's factor and sorting.
  auto& inner = *MakeRect("Inner", &rt).gameObject().AddComponent<engine::ui::Canvas>();
  canvas.SetSortingOrder(7);
  EXPECT_FALSE(inner.isRootCanvas());
  EXPECT_EQ(&inner.rootCanvas(), &canvas);
  EXPECT_EQ(inner.scaleFactor(), 2.0f);
  EXPECT_EQ(inner.sortingOrder(), 7);
  // From here the nested canvas sorts by its own order and no longer by the root's 7.
  inner.SetOverrideSorting(true);
  inner.SetSortingOrder(-3);
  EXPECT_EQ(inner.sortingOrder(), -3);
  // The screen changes: the next frame's canvas update follows it.
  engine::ui::UIScreen::SetSize({800, 600});
  StepFrames(1);
  EXPECT_EQ(rt.rect().size(), Vector2(400, 300));
}

// A canvas of 20 panels of 50 images each: a frame in which nothing changed visits no rect and
// rebuilds nothing; a change costs the rects it moves.
TEST_F(RectTransformTest, CanvasUpdateCostsWhatChangedNotWhatExists) {
  auto& canvas = *MakeCanvas("Canvas").rectTransform();
  std::vector<RectTransform*> panels;
  for (int p = 0; p < 20; ++p) {
    panels.push_back(&MakeRect("Panel", &canvas, {0, 0}, {1, 1}, {-10, -10}));
    for (int i = 0; i < 50; ++i)
      MakeRect("Item", panels.back(), {0, 0}, {1, 0}, {0, 10})
          .gameObject()
          .AddComponent<engine::ui::Image>();
  }
  auto& hidden = MakeRect("Hidden", panels[0], {0, 0}, {1, 1}, {0, 0});
  auto& hiddenItem = MakeRect("Item", &hidden, {1, 1}, {1, 1}, {10, 10});
  hidden.gameObject().SetActive(false);
  StepFrames(2);
  engine::ui::CanvasUpdateStats& stats = engine::ui::CanvasUpdateRegistry::stats();
  const auto delta = [&](auto&& change) {
    const engine::ui::CanvasUpdateStats before = stats;
    change();
    StepFrames(1);
    return std::array<uint64_t, 3>{stats.rectsVisited - before.rectsVisited,
                                   stats.layoutRebuilds - before.layoutRebuilds,
                                   stats.graphicRebuilds - before.graphicRebuilds};
  };
  EXPECT_EQ(delta([] {}), (std::array<uint64_t, 3>{0, 0, 0}));
  // A move keeps the rect its children are laid out in: they are not visited.
  EXPECT_EQ(delta([&] { panels[3]->SetAnchoredPosition({4, 0}); })[0], 1u);
  // A resize moves the panel's 50 items, not the other panels.
  EXPECT_EQ(delta([&] { panels[4]->SetSizeDelta({-20, -20}); })[0], 51u);
  // Reparented through the Transform itself: the frame lays it out in its new parent.
  auto& item = *panels[5]->gameObject().children()[0]->GetComponent<RectTransform>();
  item.transform().SetParent(&panels[4]->transform(), false);
  StepFrames(1);
  const Vector3 local = item.transform().localPosition;
  EXPECT_EQ(local.y, panels[4]->rect().yMin());
  // A hidden subtree costs nothing, and once switched on follows what changed meanwhile.
  EXPECT_EQ(delta([&] { panels[0]->SetSizeDelta({-40, -40}); })[0], 51u);
  hidden.gameObject().SetActive(true);
  StepFrames(1);
  const Vector3 hiddenLocal = hiddenItem.transform().localPosition;
  EXPECT_EQ(hiddenLocal.x, hidden.rect().xMax());
  // Reparented while hidden, then shown with a parent that did not change.
  hidden.gameObject().SetActive(false);
  item.transform().SetParent(&hidden.transform(), false);
  hidden.gameObject().SetActive(true);
  const Vector3 moved = item.transform().localPosition;
  EXPECT_EQ(moved.y, hidden.rect().yMin());
  StepFrames(1);  // the shown image's mesh
  EXPECT_EQ(delta([] {}), (std::array<uint64_t, 3>{0, 0, 0}));
}

TEST_F(RectTransformTest, CanvasesInDrawOrderBySortingOrderThenEnableOrder) {
  auto& a = MakeCanvas("A", 5);
  auto& b = MakeCanvas("B", 0);
  auto& c = MakeCanvas("C", 5);
  auto& nested =
      *MakeRect("Nested", b.rectTransform()).gameObject().AddComponent<engine::ui::Canvas>();
  auto& overriding =
      *MakeRect("Over", b.rectTransform()).gameObject().AddComponent<engine::ui::Canvas>();
  overriding.SetOverrideSorting(true);
  overriding.SetSortingOrder(10);
  // B and Nested share order 0 and A and C share 5, so the order of enabling decides within each
  // pair. Over is also a child of B, but its own order of 10 puts it last.
  const std::vector<engine::ui::Canvas*> expected{&b, &nested, &a, &c, &overriding};
  EXPECT_EQ(engine::ui::Canvas::InDrawOrder(), expected);
}

TEST_F(RectTransformTest, CanvasGroupsCombineDownTheHierarchy) {
  using engine::ui::CanvasGroup;
  auto& child = MakeRect("Child", parent);
  auto& leaf = MakeRect("Leaf", &child);
  auto& probe = *leaf.gameObject().AddComponent<DimensionsProbe>();
  auto& outer = *parent->gameObject().AddComponent<CanvasGroup>();
  auto& inner = *child.gameObject().AddComponent<CanvasGroup>();
  // Reset after the groups are added, so that the count covers the three setter calls below, one
  // notification for each.
  probe.groupChanges = 0;
  outer.SetAlpha(0.5f);
  inner.SetAlpha(0.5f);
  outer.SetInteractable(false);
  EXPECT_EQ(probe.groupChanges, 3);
  EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(leaf.gameObject()), 0.25f);
  EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(leaf.gameObject()));
  EXPECT_TRUE(CanvasGroup::GroupsBlockRaycasts(leaf.gameObject()));
  // The inner group now cuts off the outer one: the alpha is its own 0.5 instead of 0.5 * 0.5, and
  // the outer group's ban on interaction no longer reaches the leaf.
  inner.SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(leaf.gameObject()), 0.5f);
  EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(leaf.gameObject()));
  inner.SetBlocksRaycasts(false);
  EXPECT_FALSE(CanvasGroup::GroupsBlockRaycasts(leaf.gameObject()));
  // A disabled group is passed over together with its ignore flag, so the outer group counts
  // again. Both alphas are 0.5, so it is the interaction check that shows which group is in force.
  inner.SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(leaf.gameObject()), 0.5f);
  EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(leaf.gameObject()));
}

}  // namespace
}  // namespace ui_test
