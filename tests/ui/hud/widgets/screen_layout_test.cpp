// Anchoring to the safe area, the split screen beside a resizable panel, and the order in which
// nested layouts are rebuilt.
#include <gtest/gtest.h>

#include "engine/graphics/screen.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "tests/ui/hud/widgets/widget_fixture.h"
#include "ui/hud/widgets/nested_layouts_rebuilder.h"
#include "ui/hud/widgets/rect_resizer.h"
#include "ui/hud/widgets/rect_transform_safe_area_adaptater.h"
#include "ui/hud/widgets/split_screen.h"

namespace widget_test {
namespace {

using Common::UI::RectGeometry;
using engine::Vector2;

class ScreenLayout : public WidgetFixture {};

TEST_F(ScreenLayout, SafeAreaAdapterAnchorsToTheSafeArea) {
  engine::Screen::SetSafeAreaInsets(20, 80, 30, 60);
  auto& rt = ui_test::MakeRect("Safe", canvas->rectTransform());
  rt.gameObject().AddComponent<Common::UI::RectTransformSafeAreaAdaptater>();
  EXPECT_TRUE(math_testing::Near(rt.anchorMin(), Vector2(0.02f, 0.06f), 1e-6f));
  EXPECT_TRUE(math_testing::Near(rt.anchorMax(), Vector2(0.97f, 0.92f), 1e-6f));

  // A resized window keeps the insets in pixels, so the anchors move with it.
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  engine::Screen::SetResolution(2000, 1000);
  StepFrames(1);
  EXPECT_TRUE(math_testing::Near(rt.anchorMin(), Vector2(0.01f, 0.06f), 1e-6f));
  EXPECT_TRUE(math_testing::Near(rt.anchorMax(), Vector2(0.985f, 0.92f), 1e-6f));
  engine::Screen::SetResolution(width, height);
  engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
}

TEST_F(ScreenLayout, SplitScreenFillsWhatThePanelLeaves) {
  auto& panelRect = ui_test::MakeRect("Menu", canvas->rectTransform());
  panelRect.gameObject().SetActive(false);
  auto& panel = *panelRect.gameObject().AddComponent<UI::ResizeControllers::RectResizer>();
  panel.presets = {RectGeometry({0, 0}, {1, 0}, {0, 0}, {0, 300}),
                   RectGeometry({0, 0}, {1, 0}, {0, 0}, {0, 700})};
  panel.maxSize = RectGeometry::Full();
  auto& view = ui_test::MakeRect("View", canvas->rectTransform());
  auto& split = *view.gameObject().AddComponent<UI::ResizeControllers::SplitScreen>();
  split.SetEnabled(false);
  split.source = &panel;
  split.edge = engine::ui::RectTransform::Edge::Top;
  split.offset = 10;
  split.SetEnabled(true);
  panelRect.gameObject().SetActive(true);
  panel.SetPresetIndex(0, false);
  EXPECT_FLOAT_EQ(view.rect().height, 1000 - 300 + 10);
  EXPECT_FLOAT_EQ(view.anchorMax().y, 1.0f) << "against the top edge";
  panel.SetPresetIndex(1, true);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(view.rect().height, 1000 - 700 + 10);
  split.SetEnabled(false);
  panel.SetPresetIndex(0, false);
  EXPECT_FLOAT_EQ(view.rect().height, 1000 - 700 + 10) << "a disabled split does not follow";
}

TEST_F(ScreenLayout, NestedLayoutsAreRebuiltDeepestFirst) {
  auto& root = ui_test::MakeRect("Root", canvas->rectTransform());
  root.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
  auto& a = ui_test::MakeRect("A", &root);
  a.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
  auto& deep = ui_test::MakeRect("Deep", &a);
  deep.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
  auto& b = ui_test::MakeRect("B", &root);
  b.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
  auto& rebuilder = *root.gameObject().AddComponent<Utils::NestedLayoutsRebuilder>();
  ASSERT_EQ(rebuilder.layouts.size(), 4u);
  EXPECT_EQ(rebuilder.layouts[0]->gameObject().name(), "Deep");
  EXPECT_EQ(rebuilder.layouts[1]->gameObject().name(), "A") << "equal depths in hierarchy order";
  EXPECT_EQ(rebuilder.layouts[2]->gameObject().name(), "B");
  EXPECT_EQ(rebuilder.layouts[3]->gameObject().name(), "Root");
}

}  // namespace
}  // namespace widget_test
