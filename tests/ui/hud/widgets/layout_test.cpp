// The resizable panel, the notch adapter and the snapping list.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/screen.h"
#include "engine/ui/scroll_rect.h"
#include "tests/ui/hud/widgets/widget_fixture.h"
#include "ui/hud/widgets/overlaps_checker.h"
#include "ui/hud/widgets/rect_resizer.h"
#include "ui/hud/widgets/rect_resizer_handle.h"
#include "ui/hud/widgets/rect_resizer_toggle.h"
#include "ui/hud/widgets/rect_transform_notch_adapter.h"
#include "ui/hud/widgets/vertical_auto_snap_ui_contoller.h"

namespace widget_test {
namespace {

using Common::UI::RectGeometry;
using engine::Vector2;
using UI::ResizeControllers::RectResizer;

// The bottom menu: a panel anchored to the bottom edge whose presets are heights 200, 500 and
// 800 of a 1000-pixel screen.
class Resizer : public WidgetFixture {
 protected:
  RectResizer& Panel(bool withToggle = false) {
    auto& rt = ui_test::MakeRect("Menu", canvas->rectTransform());
    rt.gameObject().SetActive(false);
    rt.gameObject().AddComponent<engine::ui::Image>();
    auto& handle =
        Widget<UI::ResizeControllers::RectResizerHandle>("Handle", {500, 0}, {1000, 60}, &rt);
    handle.rectTransform()->SetAnchorMin({0, 1});
    handle.rectTransform()->SetAnchorMax({0, 1});
    handle.type = UI::ResizeControllers::RectResizerHandle::Axis::Vertical;
    if (withToggle) {
      toggle =
          &Widget<UI::ResizeControllers::RectResizerToggle>("Toggle", {950, -40}, {80, 80}, &rt);
      toggle->rectTransform()->SetAnchorMin({0, 1});
      toggle->rectTransform()->SetAnchorMax({0, 1});
    }
    auto& panel = *rt.gameObject().AddComponent<RectResizer>();
    for (float height : {200.0f, 500.0f, 800.0f})
      panel.presets.push_back(RectGeometry({0, 0}, {1, 0}, {0, 0}, {0, height}));
    panel.minSize = RectGeometry({0, 0}, {1, 0}, {0, 0}, {0, 100});
    panel.maxSize = RectGeometry::Full();
    panel.defaultPresetIndex = 1;
    panel.OnResizeFinish.AddListener([this] { ++finishes; });
    rt.gameObject().SetActive(true);
    return panel;
  }
  float Top(const RectResizer& panel) const {
    const engine::ui::RectTransform& rt = *panel.rectTransform();
    return rt.anchorMax().y * 1000 + rt.offsetMax().y;
  }

  UI::ResizeControllers::RectResizerToggle* toggle = nullptr;
  int finishes = 0;
};

TEST_F(Resizer, StartsBySnappingToItsDefaultPresetAndClampsIndexes) {
  RectResizer& panel = Panel();
  EXPECT_TRUE(panel.IsSnapping());
  RunFor(0.5);
  EXPECT_FALSE(panel.IsSnapping());
  EXPECT_FLOAT_EQ(Top(panel), 500.0f);
  EXPECT_EQ(finishes, 1);
  panel.SetPresetIndex(7, false);
  EXPECT_EQ(panel.ActivePresetIndex, 2);
  EXPECT_FLOAT_EQ(Top(panel), 800.0f) << "not animated: applied at once";
  panel.SetPresetIndex(-1, true);
  EXPECT_EQ(panel.ActivePresetIndex, 0);
  StepFrames(3);
  EXPECT_GT(Top(panel), 200.0f) << "animated over snapDuration";
  RunFor(0.3);
  EXPECT_FLOAT_EQ(Top(panel), 200.0f);
}

TEST_F(Resizer, DraggingTheHandleMovesTheTopEdgeAndReleaseSnapsToTheNearestAllowedPreset) {
  RectResizer& panel = Panel();
  RunFor(0.5);
  const std::array<int32_t, 3> all = {0, 1, 2};
  panel.AllowPresets(all, true, -1);
  // Grab the handle on the top edge and pull it up 140 pixels: 640 is nearer 500 than 800.
  Down({500, 500});
  Move({500, 530});
  Move({500, 640});
  EXPECT_FLOAT_EQ(Top(panel), 640.0f) << "the edge follows the finger";
  Up({500, 640});
  EXPECT_EQ(panel.ActivePresetIndex, 1);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(Top(panel), 500.0f);

  // Half-way between 500 and 800 (650): a tie goes to the lower index.
  const RectGeometry halfway({0, 0}, {1, 0}, {0, 0}, {0, 650});
  halfway.Apply(*panel.rectTransform());
  panel.UpdatePreset();
  EXPECT_EQ(panel.ActivePresetIndex, 1);
  // Only presets 0 and 2 allowed: the nearest of those.
  const std::array<int32_t, 2> ends = {0, 2};
  panel.AllowPresetsAndFit(ends, true, -1);
  EXPECT_EQ(panel.ActivePresetIndex, 2);
  // Dragging never leaves minSize..maxSize.
  RunFor(0.5);
  ASSERT_FLOAT_EQ(Top(panel), 800.0f);
  Down({500, 800});
  Move({500, 830});
  Move({500, 2000});
  EXPECT_FLOAT_EQ(Top(panel), 1000.0f);
  Move({500, 600});
  EXPECT_FLOAT_EQ(Top(panel), 100.0f);
  Up({500, 600});
}

TEST_F(Resizer, AllowListsAndTheToggle) {
  RectResizer& panel = Panel(true);
  RunFor(0.5);
  // An empty list with override leaves only the default preset, then picks the nearest.
  panel.AllowPresets({}, true, 0);
  EXPECT_EQ(panel.allowedPresets, std::set<int32_t>{1});
  EXPECT_EQ(panel.ActivePresetIndex, 1);
  // The toggle walks to the next allowed preset; with only the active one allowed it comes
  // back to it, and the snap still runs.
  const int before = finishes;
  Tap({950, 460});
  EXPECT_EQ(panel.ActivePresetIndex, 1);
  RunFor(0.5);
  EXPECT_EQ(finishes, before + 1);
  const std::array<int32_t, 2> two = {0, 2};
  panel.AllowPresetsAndFit(two, false, 1);
  EXPECT_EQ(panel.ActivePresetIndex, 2) << "the given list's position 1";
  RunFor(0.5);
  Tap({950, 760});
  EXPECT_EQ(panel.ActivePresetIndex, 0) << "2 -> 0, wrapping past the end";
}

TEST_F(Resizer, SafeAreaMarginsAreConvertedToCanvasUnits) {
  engine::Screen::SetSafeAreaInsets(0, 80, 0, 0);
  RectResizer& panel = Panel();
  panel.presets[2] = RectGeometry::Full();
  panel.SetPresetIndex(2, false);
  EXPECT_FLOAT_EQ(Top(panel), 920.0f) << "80 pixels at scale 1";
  canvas->SetScaleFactor(2.0f);
  engine::ui::Canvas::ForceUpdateCanvases();
  panel.SetPresetIndex(2, false);
  const float parentHeight = canvas->rectTransform()->rect().height;
  EXPECT_FLOAT_EQ(panel.rectTransform()->offsetMax().y, -40.0f) << "80 pixels are 40 units";
  EXPECT_FLOAT_EQ(parentHeight, 500.0f);
  engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
}

using Notch = Common::UI::RectTransformNotchAdapter;

TEST(NotchShift, ShortestAllowedWayWithTiesToTheEarlierDirection) {
  using D = Notch::ShiftDirection;
  const auto both = static_cast<D>(static_cast<int>(D::Left) | static_cast<int>(D::Right));
  const engine::Rect own = engine::Rect::MinMaxRect(-50, -20, 50, 20);
  // A margin over the element's left 30 units: right by 30 is shorter than left by 70.
  const engine::Rect left = engine::Rect::MinMaxRect(-100, -100, -20, 100);
  EXPECT_TRUE(math_testing::Near(Notch::Shift(left, own, both, {}), Vector2(30, 0), 1e-5f));
  // Centred on the element: a tie, and Left comes first.
  const engine::Rect middle = engine::Rect::MinMaxRect(-10, -100, 10, 100);
  EXPECT_TRUE(math_testing::Near(Notch::Shift(middle, own, both, {}), Vector2(-60, 0), 1e-5f));
  // The offset is subtracted to the left and added to the right, and does not decide.
  EXPECT_TRUE(math_testing::Near(Notch::Shift(middle, own, both, {5, 5}), Vector2(-65, -5), 1e-5f));
  EXPECT_TRUE(math_testing::Near(Notch::Shift(left, own, both, {5, 5}), Vector2(35, 5), 1e-5f));
  const engine::Rect top = engine::Rect::MinMaxRect(-100, 10, 100, 100);
  EXPECT_TRUE(math_testing::Near(Notch::Shift(top, own, D::Down, {}), Vector2(0, -10), 1e-5f));
  EXPECT_TRUE(math_testing::Near(Notch::Shift(top, own, static_cast<D>(0), {}), Vector2(0, 0), 0));
}

class NotchAdapter : public WidgetFixture {};

TEST_F(NotchAdapter, MovesAnElementOutOfTheUnsafeTopMargin) {
  engine::Screen::SetSafeAreaInsets(0, 80, 0, 0);
  auto& rt = ui_test::MakeRect("Header", canvas->rectTransform(), {0.5f, 1}, {0.5f, 1}, {400, 100},
                               {0, -40});
  auto& adapter = *rt.gameObject().AddComponent<Notch>();
  adapter.adaptationType = Notch::AdaptationType::SafeArea;
  adapter.directions = Notch::ShiftDirection::Down;
  StepFrames(20);
  EXPECT_TRUE(log_.Has(engine::LogLevel::Info,
                       "[RectTransformNotchAdapter] starts SafeArea adaptation type."));
  EXPECT_TRUE(
      log_.Has(engine::LogLevel::Info, "[RectTransformNotchAdapter] Header is out of safeArea"));
  // Its top at 1000 - 40 + 50 = 1010 must come down to the safe area's top, 920.
  EXPECT_TRUE(math_testing::Near(rt.anchoredPosition(), Vector2(0, -130), 1e-3f));
  adapter.ResetPosition();
  EXPECT_TRUE(math_testing::Near(rt.anchoredPosition(), Vector2(0, -40), 0));
  engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
}

TEST_F(NotchAdapter, OverlapsCheckerWithOneRectangleNeverMarksARebuild) {
  auto& checker = *ui_test::MakeRect("Row", canvas->rectTransform())
                       .gameObject()
                       .AddComponent<Utils::OverlapsChecker>();
  checker.observableRects.push_back(canvas->rectTransform());
  checker.SetEnabled(false);
  checker.SetEnabled(true);
  EXPECT_TRUE(checker.InProccess);
  EXPECT_FALSE(checker.FindOverlaps());
  checker.observableRects.push_back(canvas->rectTransform());
  EXPECT_TRUE(checker.FindOverlaps());
}

// A list of rows 120 high in a viewport one row high, so the content may scroll 0..1080.
class SnapList : public WidgetFixture {
 protected:
  SnapList() {
    auto& view = Widget<engine::ui::ScrollRect>("List", {500, 500}, {400, 120});
    content = &ui_test::MakeRect("Content", view.rectTransform(), {0, 1}, {1, 1}, {0, 1200});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    for (int i = 0; i < 10; ++i)
      ui_test::MakeRect("Row" + std::to_string(i), content, {0, 1}, {1, 1}, {0, 120},
                        {0, -60.0f - 120.0f * i});
    view.SetContent(content);
    view.SetHorizontal(false);
    snap = view.gameObject().AddComponent<UI::VerticalAutoSnapUiContoller>();
  }
  engine::ui::RectTransform* content = nullptr;
  UI::VerticalAutoSnapUiContoller* snap = nullptr;
};

TEST_F(SnapList, ComesToRestOnAWholeRow) {
  EXPECT_FLOAT_EQ(snap->GetHeightStep(), 120.0f);
  Down({500, 500});
  Move({500, 530});
  Move({500, 780});
  Move({500, 780});  // at rest before the release: no velocity
  EXPECT_NEAR(content->anchoredPosition().y, 250.0f, 1e-3f);
  Up({500, 780});
  RunFor(6.0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 240.0f);
}

TEST_F(SnapList, NeverRestsPastTheLastRow) {
  Down({500, 450});
  Move({500, 480});
  Move({500, 1480});
  Up({500, 1550});  // flung upward
  RunFor(6.0);
  EXPECT_LE(content->anchoredPosition().y, 1080.0f + 1e-3f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1080.0f);
}

}  // namespace
}  // namespace widget_test
