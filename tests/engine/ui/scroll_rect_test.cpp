/*
 * Scrolls a list by drag, inertia, velocity and wheel and checks where its content comes to rest.
 * The pointer tests put events into the shared input state and step a frame so that they travel
 * through the event system to the scroll rect. The content hangs from the top of a 300 high
 * viewport and is 1000 high, so its anchored y runs from 0 with the top in view to 700 with the
 * bottom in view.
 */
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/ui_screen.h"
#include "tests/engine/ui/event_probes.h"
#include "tests/engine/ui/ui_test_support.h"

namespace ui_test {
namespace {

using engine::Vector2;

class ScrollRectTest : public testing_support::EngineFixture {
 protected:
  ScrollRectTest() {
    MainScene();
    engine::ui::UIScreen::SetSize({1000, 1000});
    engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
    auto& canvas = MakeCanvas("Canvas");
    canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
    // A 100 x 300 viewport in the middle of the screen, a 1000 high list hanging from its top.
    auto& viewport =
        MakeRect("Viewport", canvas.rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 300});
    viewport.gameObject().AddComponent<HitArea>();
    content = &MakeRect("Content", &viewport, {0, 1}, {1, 1}, {0, 1000}, {0, 0}, {0.5f, 1});
    scroll = viewport.gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
  }

  engine::ui::RectTransform* content = nullptr;
  engine::ui::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndInertiaCarriesItOnUntilStopped) {
  auto& in = *engine::Input::State();
  in.PointerDown(0, {500, 500});
  StepFrames(1);
  in.PointerMove(0, {500, 520});  // past the threshold: the drag starts here
  StepFrames(1);
  // One move per frame gives the scroll rect a steady motion to take its velocity from. The drag
  // began at 520, so the content travels 620 - 520 = 100 and not the full 120 from the press.
  for (int y = 540; y <= 620; y += 20) {
    in.PointerMove(0, {500, static_cast<float>(y)});
    StepFrames(1);
  }
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100);
  EXPECT_GT(scroll->velocity().y, 0);
  in.PointerUp(0, {500, 620});
  StepFrames(1);
  const float released = content->anchoredPosition().y;
  EXPECT_GT(released, 100);
  StepFrames(10);
  const float later = content->anchoredPosition().y;
  EXPECT_GT(later, released);
  scroll->StopMovement();
  StepFrames(5);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, later);
  // The normalised position is 1 at the top and 0 at the bottom, measured over the 1000 - 300 =
  // 700 that can scroll.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - later / 700.0f, 1e-4f);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAndClampedContentStops) {
  // This first half runs with the movement type the scroll rect starts with.
  content->SetAnchoredPosition({0, -80});  // pulled down past its top
  RunFor(2.0);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
  scroll->SetMovementType(engine::ui::ScrollRect::MovementType::Clamped);
  // Fast enough to run far past the end within the second, so it is the clamp that stops it.
  scroll->SetVelocity({0, 100000});
  RunFor(1.0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 700);  // the bottom end in view
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 350);
}

TEST_F(ScrollRectTest, WheelScrollsBySensitivity) {
  scroll->SetScrollSensitivity(30);
  int changes = 0;
  scroll->onValueChanged().AddListener([&](Vector2) { ++changes; });
  engine::Input::State()->Scroll(engine::kMousePointerId, {500, 500}, {0, -2});
  StepFrames(1);
  // Two notches down at a sensitivity of 30 move the content up by 2 * 30 = 60, reported as one
  // change.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 60);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace ui_test
