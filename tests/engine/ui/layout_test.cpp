/*
 * Builds small trees of rects with layout groups and fitters and compares where the children end
 * up. Placement turns a child's position into insets from its parent's top-left corner, so the
 * expected values can be added up from paddings, spacings and sizes. Groups apply their changes in
 * a later rebuild, which the tests reach by stepping a frame or by forcing it. The aspect ratio
 * fitter is read straight after a change, with no frame between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_screen.h"
#include "tests/engine/ui/ui_test_support.h"

namespace ui_test {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::ui::LayoutElement;
using engine::ui::RectTransform;

/// A child's rect as (left inset, top inset, width, height) in its parent.
Rect Placement(const RectTransform& child) {
  // The local position is the child's pivot seen from the parent's pivot, and rect() is relative
  // to the rect's own pivot, so their sum is an edge in the parent's space. The y axis points up,
  // hence the top inset is taken from yMax: with the parent's top at 200 and the child's at 190 it
  // is 10. Scale and rotation are not counted.
  const Rect parent = child.parentRect()->rect();
  const engine::Vector3 p = child.transform().localPosition;
  const Rect r = child.rect();
  return {p.x + r.xMin() - parent.xMin(), parent.yMax() - (p.y + r.yMax()), r.width, r.height};
}

class LayoutTest : public testing_support::EngineFixture {
 protected:
  LayoutTest() {
    MainScene();
    engine::ui::UIScreen::SetSize({1000, 1000});
    canvas = MakeCanvas("Canvas").rectTransform();
  }

  LayoutElement& Element(RectTransform& rt, float prefW, float prefH, float flexW = -1,
                         float minW = -1) {
    // A size of -1 marks one that the test leaves unset, so the group works without a wish from
    // this element.
    auto& e = *rt.gameObject().AddComponent<LayoutElement>();
    e.SetPreferredWidth(prefW);
    e.SetPreferredHeight(prefH);
    e.SetFlexibleWidth(flexW);
    e.SetMinWidth(minW);
    return e;
  }

  RectTransform* canvas = nullptr;
};

TEST_F(LayoutTest, NestedGroupsShareRoomByMinimumPreferredAndFlexibleSizes) {
  auto& column = MakeRect("Column", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 400});
  auto& vertical = *column.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
  vertical.SetPadding({10, 10, 10, 10});
  vertical.SetSpacing(5);
  vertical.SetChildForceExpandHeight(false);
  auto& a = MakeRect("A", &column);
  Element(a, -1, 50);
  auto& b = MakeRect("B", &column);
  auto& row = *b.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
  row.SetSpacing(10);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  auto& c1 = MakeRect("C1", &b);
  auto& e1 = Element(c1, 40, 30);
  auto& c2 = MakeRect("C2", &b);
  Element(c2, 40, 30);
  auto& c3 = MakeRect("C3", &b);
  Element(c3, 20, 30, 1, 20);

  StepFrames(1);  // the canvas update runs the queued rebuild
  struct Case {
    RectTransform* rect;
    Rect placement;
  };
  // The column leaves 300 - 2 * 10 = 280 for width, and B starts at 10 + 50 + 5 = 65. In the row,
  // 280 less two gaps of 10 is 260; the preferred widths take 100, and the spare 160 goes to C3,
  // the one flexible child: 20 + 160 = 180.
  const Case first[] = {
      {&a, {10, 10, 280, 50}}, {&b, {10, 65, 280, 30}},  {&c1, {0, 0, 40, 30}},
      {&c2, {50, 0, 40, 30}},  {&c3, {100, 0, 180, 30}},
  };
  for (const auto& c : first) {
    SCOPED_TRACE(c.rect->gameObject().name());
    EXPECT_EQ(Placement(*c.rect), c.placement);
  }
  // A child's new preferred size reaches the whole layout at the next update.
  e1.SetPreferredWidth(60);
  StepFrames(1);
  // C1 grew by 20, so C2 moves right by 20 and C3 gives up that much of its flexible width.
  EXPECT_EQ(Placement(c2), Rect(70, 0, 40, 30));
  EXPECT_EQ(Placement(c3), Rect(120, 0, 160, 30));
  // A child added by code is laid out too.
  auto& a2 = MakeRect("A2", &column);
  Element(a2, -1, 20);
  StepFrames(1);
  // Below B: 65 + 30 + 5 = 100.
  EXPECT_EQ(Placement(a2), Rect(10, 100, 280, 20));
}

TEST_F(LayoutTest, ShortRoomShrinksChildrenTowardsTheirMinimum) {
  auto& row = MakeRect("Row", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 20});
  auto& h = *row.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
  h.SetChildForceExpandWidth(false);
  auto& a = MakeRect("A", &row);
  Element(a, 100, -1, -1, 20);
  auto& b = MakeRect("B", &row);
  Element(b, 60, -1, -1, 40);
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  // min 60, preferred 160: 100 is (100 - 60) / 100 of the way from min to preferred.
  EXPECT_EQ(Placement(a), Rect(0, 0, 52, 20));
  // A gets 20 + 0.4 * 80 = 52 and B gets 40 + 0.4 * 20 = 48, which together fill the 100.
  EXPECT_EQ(Placement(b), Rect(52, 0, 48, 20));
}

TEST_F(LayoutTest, GridFillsRowsAndAFitterTakesItsPreferredHeight) {
  auto& grid = MakeRect("Grid", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300});
  auto& g = *grid.gameObject().AddComponent<engine::ui::GridLayoutGroup>();
  g.SetCellSize({100, 50});
  g.SetSpacing({10, 10});
  g.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
  g.SetConstraintCount(2);
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(&MakeRect("Cell" + std::to_string(i), &grid));
  auto& fitter = *grid.gameObject().AddComponent<engine::ui::ContentSizeFitter>();
  fitter.SetVerticalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  StepFrames(1);
  // Five cells in two columns make three rows: 3 * 50 + 2 * 10 = 170. The width keeps its 300
  // because just the vertical fit is set.
  EXPECT_EQ(grid.rect().size(), Vector2(300, 170));
  const Rect expected[] = {
      {0, 0, 100, 50}, {110, 0, 100, 50}, {0, 60, 100, 50}, {110, 60, 100, 50}, {0, 120, 100, 50}};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Placement(*cells[i]), expected[i]) << i;
  g.SetStartCorner(engine::ui::GridLayoutGroup::Corner::LowerRight);
  StepFrames(1);
  // The first cell now takes the last column and bottom row of the 210 x 170 block of cells. The
  // block itself stays at the left, so the inset is 110 and not 200.
  EXPECT_EQ(Placement(*cells[0]), Rect(110, 120, 100, 50));
}

TEST_F(LayoutTest, AspectRatioFitterModes) {
  auto& parent = MakeRect("Parent", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
  auto& rt = MakeRect("Child", &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
  auto& f = *rt.gameObject().AddComponent<engine::ui::AspectRatioFitter>();
  f.SetAspectRatio(2);
  struct Case {
    engine::ui::AspectRatioFitter::AspectMode mode;
    Vector2 size;
  };
  using Mode = engine::ui::AspectRatioFitter::AspectMode;
  // The order matters: the second case derives its width from the height of 50 that the first one
  // left behind.
  const Case cases[] = {{Mode::WidthControlsHeight, {100, 50}},
                        {Mode::HeightControlsWidth, {100, 50}},
                        {Mode::FitInParent, {400, 200}},
                        {Mode::EnvelopeParent, {400, 200}}};
  for (const auto& c : cases) {
    f.SetAspectMode(c.mode);
    EXPECT_EQ(rt.rect().size(), c.size) << static_cast<int>(c.mode);
  }
  parent.SetSizeDelta({400, 400});
  EXPECT_EQ(rt.rect().size(), Vector2(800, 400));  // envelops the square parent
  f.SetAspectMode(Mode::FitInParent);
  EXPECT_EQ(rt.rect().size(), Vector2(400, 200));
}

}  // namespace
}  // namespace ui_test
