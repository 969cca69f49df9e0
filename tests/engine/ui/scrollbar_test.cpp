#include "engine/ui/scrollbar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_screen.h"
#include "tests/engine/ui/event_probes.h"
#include "tests/engine/ui/ui_test_support.h"

namespace ui_test {
namespace {

using engine::Vector2;
using engine::ui::Scrollbar;

class ScrollbarTest : public testing_support::EngineFixture {
 protected:
  ScrollbarTest() {
    MainScene();
    engine::ui::UIScreen::SetSize({1000, 1000});
    engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
    canvas = &MakeCanvas("Canvas");
    canvas->gameObject().AddComponent<engine::ui::GraphicRaycaster>();
    // A 200 x 20 track in the middle of the screen (x 400..600, y 490..510), its handle filling
    // whatever its anchors give it.
    track = &MakeRect("Track", canvas->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20});
    track->gameObject().AddComponent<HitArea>();
    handle = &MakeRect("Handle", track, {0, 0}, {1, 1}, {0, 0});
    bar = track->gameObject().AddComponent<Scrollbar>();
    bar->SetHandleRect(handle);
    bar->SetSize(0.2f);
    bar->onValueChanged().AddListener([this](float v) { changes.push_back(v); });
  }

  void Press(float x, float y = 500) {
    engine::Input::State()->PointerDown(0, {x, y});
    StepFrames(1);
  }
  void Move(float x, float y = 500) {
    engine::Input::State()->PointerMove(0, {x, y});
    StepFrames(1);
  }
  void Release(float x, float y = 500) {
    engine::Input::State()->PointerUp(0, {x, y});
    StepFrames(1);
  }

  engine::ui::Canvas* canvas = nullptr;
  engine::ui::RectTransform* track = nullptr;
  engine::ui::RectTransform* handle = nullptr;
  Scrollbar* bar = nullptr;
  std::vector<float> changes;
};

struct PlaceCase {
  Scrollbar::Direction direction;
  float size, value;
  int steps;
  float shown;       ///< value() afterwards
  float start, end;  ///< the handle's anchors along the bar's axis
};

TEST_F(ScrollbarTest, ValueSizeStepsAndDirectionPlaceTheHandle) {
  using D = Scrollbar::Direction;
  // Along the axis the handle starts at value x (1 - size) from the direction's start.
  const PlaceCase cases[] = {
      {D::LeftToRight, 0.2f, 0.0f, 0, 0.0f, 0.0f, 0.2f},
      {D::LeftToRight, 0.2f, 1.0f, 0, 1.0f, 0.8f, 1.0f},
      {D::LeftToRight, 0.2f, 0.5f, 0, 0.5f, 0.4f, 0.6f},
      {D::RightToLeft, 0.2f, 0.25f, 0, 0.25f, 0.6f, 0.8f},
      {D::BottomToTop, 0.5f, 0.5f, 0, 0.5f, 0.25f, 0.75f},
      {D::TopToBottom, 0.1f, 0.0f, 0, 0.0f, 0.9f, 1.0f},
      // Five steps: 0, 0.25, 0.5, 0.75, 1.
      {D::LeftToRight, 0.2f, 0.3f, 5, 0.25f, 0.2f, 0.4f},
      {D::LeftToRight, 0.2f, 0.9f, 5, 1.0f, 0.8f, 1.0f},
      // Out of range and undefined values clamp; a size over 1 fills the track.
      {D::LeftToRight, 3.0f, 1.7f, 0, 1.0f, 0.0f, 1.0f},
      {D::LeftToRight, 0.2f, std::nanf(""), 0, 0.0f, 0.0f, 0.2f},
  };
  for (const PlaceCase& c : cases) {
    bar->SetDirection(c.direction);
    bar->SetSize(c.size);
    bar->SetNumberOfSteps(c.steps);
    bar->SetValue(c.value);
    const int axis = c.direction == D::LeftToRight || c.direction == D::RightToLeft ? 0 : 1;
    const std::string where = std::to_string(static_cast<int>(c.direction)) + " " +
                              std::to_string(c.value) + " steps " + std::to_string(c.steps);
    EXPECT_FLOAT_EQ(bar->value(), c.shown) << where;
    EXPECT_NEAR(handle->anchorMin()[axis], c.start, 1e-6f) << where;
    EXPECT_NEAR(handle->anchorMax()[axis], c.end, 1e-6f) << where;
    EXPECT_FLOAT_EQ(handle->anchorMin()[1 - axis], 0.0f) << where;
    EXPECT_FLOAT_EQ(handle->anchorMax()[1 - axis], 1.0f) << where;
  }
}

TEST_F(ScrollbarTest, OnValueChangedRisesOnlyWhenTheShownValueChanges) {
  bar->SetValue(0.5f);
  bar->SetValue(0.5f);
  bar->SetValueWithoutNotify(0.75f);
  bar->SetNumberOfSteps(3);  // 0.75 snaps to 1
  bar->SetValue(0.9f);       // still 1
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(ScrollbarTest, DraggingTheHandleKeepsTheGrabbedPointUnderThePointer) {
  // The handle spans x 400..440; grabbed 10 pixels right of its centre.
  Press(430);
  Move(510);  // its centre to 500: its left edge 80 of the 160 it can travel
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  Move(2000);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  Move(300);
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  Release(300);
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f, 0.0f}));
  // Reversed, the same drag moves the value the other way.
  bar->SetDirection(Scrollbar::Direction::RightToLeft);  // the handle at x 560..600
  Press(580);
  Move(500);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  Release(500);
}

TEST_F(ScrollbarTest, PressingTheTrackMovesOnePageTowardsThePointer) {
  Press(580);
  Release(580);
  EXPECT_FLOAT_EQ(bar->value(), 0.2f);  // one handle's size
  bar->SetNumberOfSteps(5);
  Press(590);
  Release(590);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);  // 0.25 (snapped) + one step
  Press(405);
  Release(405);
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
  bar->SetInteractable(false);
  Press(590);
  Release(590);
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
}

TEST_F(ScrollbarTest, AScrollRectShowsItsPositionOnItsScrollbarAndFollowsIt) {
  // A 100 x 300 viewport left of the bar with a 1000 high list hanging from its top.
  auto& viewport = MakeRect("Viewport", canvas->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                            {100, 300}, {-300, 0});
  viewport.gameObject().AddComponent<HitArea>();
  auto& content = MakeRect("Content", &viewport, {0, 1}, {1, 1}, {0, 1000}, {0, 0}, {0.5f, 1});
  auto* scroll = viewport.gameObject().AddComponent<engine::ui::ScrollRect>();
  scroll->SetContent(&content);
  scroll->SetHorizontal(false);
  bar->SetDirection(Scrollbar::Direction::BottomToTop);
  scroll->SetVerticalScrollbar(bar);
  EXPECT_FLOAT_EQ(bar->size(), 0.3f);   // 300 of 1000 in view
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);  // at the top
  EXPECT_TRUE(changes.empty()) << "showing the position is not a change of the bar";
  // Moving the bar scrolls the list: 0 shows its bottom end.
  bar->SetValue(0.0f);
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 700);
  // Scrolling the list moves the bar.
  scroll->SetVerticalNormalizedPosition(0.5f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  // Unlinked, the bar no longer scrolls the list.
  scroll->SetVerticalScrollbar(nullptr);
  bar->SetValue(1.0f);
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 350);
}

}  // namespace
}  // namespace ui_test
