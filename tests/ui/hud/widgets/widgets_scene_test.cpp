// The widget showcase scene: it loads, its shapes build rounded meshes in their gradients, and
// its switches and buttons answer pointer events as a player meets them.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_screen.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/rect_centre.h"
#include "ui/hud/widgets/holdable_button.h"
#include "ui/hud/widgets/rounded_rect.h"
#include "ui/hud/widgets/toggle_handler.h"

namespace {

class WidgetsScene : public testing_support::EngineFixture {
 protected:
  WidgetsScene() {
    engine::ui::UIScreen::SetSize({540, 960});
    EXPECT_TRUE(Engine().scenes().LoadBuildList());
    EXPECT_TRUE(Engine().scenes().LoadScene("UIWidgets"))
        << ::testing::PrintToString(log_.Texts(engine::LogLevel::Error));
    StepFrames(2);
    engine::ui::Canvas::ForceUpdateCanvases();
  }
  engine::GameObject& Find(const char* path) {
    engine::GameObject* found = engine::GameObject::Find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  void Tap(engine::Vector2 at) {
    engine::Input::State()->PointerDown(0, at);
    StepFrames(1);
    engine::Input::State()->PointerUp(0, at);
    StepFrames(1);
  }
};

TEST_F(WidgetsScene, ShapesAreRoundedAndShaded) {
  auto* window = Find("/Canvas/Window").GetComponent<Common::UI::RoundedRect>();
  ASSERT_NE(window, nullptr);
  const auto& mesh = window->mesh();
  ASSERT_GT(mesh.vertices.size(), 4u * 6);
  // The gradient runs from the bottom's colour to the top's: the top vertex is lighter.
  const auto* top = &mesh.vertices[0];
  const auto* bottom = &mesh.vertices[0];
  for (const auto& v : mesh.vertices) {
    if (v.position.y > top->position.y) top = &v;
    if (v.position.y < bottom->position.y) bottom = &v;
  }
  EXPECT_GT(top->color.b, bottom->color.b);
}

TEST_F(WidgetsScene, SwitchesAndButtonsAnswerTheFinger) {
  auto& sound = Find("/Canvas/BottomBar/Sound/Switch");
  auto* toggle = sound.GetComponent<engine::ui::Toggle>();
  auto* background = sound.GetComponent<Common::UI::RoundedRect>();
  ASSERT_TRUE(toggle && background);
  EXPECT_TRUE(toggle->isOn());
  // The switch is 150 x 76 reference units at (-240, 120) from the bottom centre: half that on
  // a 540 x 960 screen.
  const engine::Vector2 at(270 - 120, 60);
  Tap(at);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_NEAR(background->color().r, 0.55f, 1e-4f) << "the handler shows the off colour";
  Tap(at);
  EXPECT_TRUE(toggle->isOn());

  auto* claim = Find("/Canvas/Window/Claim").GetComponent<Common::UI::HoldableButton>();
  ASSERT_NE(claim, nullptr);
  const engine::Vector2 centre = testing_support::RectCentre(*claim->rectTransform());
  engine::Input::State()->PointerDown(0, centre);
  StepFrames(1);
  EXPECT_EQ(claim->State(), Common::UI::HoldableButton::SelectionState::Pressed);
  engine::Input::State()->PointerUp(0, centre);
  StepFrames(1);
  EXPECT_EQ(claim->State(), Common::UI::HoldableButton::SelectionState::Normal);
}

}  // namespace
