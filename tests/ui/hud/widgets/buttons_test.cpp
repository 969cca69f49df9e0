// Buttons and switches driven by pointer events through the event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/ui/hud/widgets/widget_fixture.h"
#include "ui/hud/widgets/ads_button.h"
#include "ui/hud/widgets/button_state_disabled.h"
#include "ui/hud/widgets/holdable_button.h"
#include "ui/hud/widgets/sprites_toggler.h"
#include "ui/hud/widgets/toggle_handler.h"

namespace widget_test {
namespace {

using Common::UI::HoldableButton;
using State = HoldableButton::SelectionState;
using engine::Vector2;

class Buttons : public WidgetFixture {
 protected:
  // A buy button in a scroll list, as the element rows hold them: the list takes drags.
  HoldableButton& Holdable() {
    auto& list = Widget<engine::ui::ScrollRect>("List", {500, 500}, {600, 600});
    auto& button = Widget<HoldableButton>("Hold", {300, 300}, {100, 100}, list.rectTransform());
    button.OnStateChanged.AddListener([this](State s) { states.push_back(s); });
    button.OnHold.AddListener([this](bool held) { holds.push_back(held); });
    return button;
  }
  std::vector<State> states;
  std::vector<bool> holds;
};

TEST_F(Buttons, HoldableButtonHoldsWhilePressedAndLetsGoOnReleaseOrLeaving) {
  HoldableButton& button = Holdable();
  Down({500, 500});
  EXPECT_EQ(button.State(), State::Pressed);
  EXPECT_EQ(states, std::vector<State>{State::Pressed});
  EXPECT_EQ(holds, std::vector<bool>{true});
  Up({500, 500});
  EXPECT_EQ(button.State(), State::Normal);
  EXPECT_EQ(holds, (std::vector<bool>{true, false}));

  // Sliding off the button lets go of it; sliding back on while the list drags holds again,
  // and letting go there drops the drag on it.
  Down({500, 500});
  Move({520, 500});
  Move({800, 800});
  EXPECT_EQ(button.State(), State::Normal);
  Move({510, 510});
  EXPECT_EQ(button.State(), State::Pressed) << "entered while dragging";
  Up({510, 510});
  EXPECT_EQ(button.State(), State::Normal) << "the drag is dropped on it";
}

TEST_F(Buttons, HoldableButtonThatIsNotInteractable) {
  HoldableButton& button = Holdable();
  button.SetInteractable(false);
  EXPECT_EQ(button.State(), State::Disabled);
  states.clear();
  holds.clear();
  Down({500, 500});
  EXPECT_EQ(button.State(), State::Disabled);
  EXPECT_TRUE(states.empty()) << "pressing a disabled button changes nothing";
  Up({500, 500});

  // A held button made non-interactable stays held until released, then is disabled.
  button.SetInteractable(true);
  EXPECT_EQ(button.State(), State::Normal);
  Down({500, 500});
  states.clear();
  button.SetInteractable(false);
  EXPECT_EQ(button.State(), State::Pressed);
  EXPECT_TRUE(states.empty());
  Up({500, 500});
  EXPECT_EQ(button.State(), State::Disabled);
  EXPECT_EQ(states, std::vector<State>{State::Disabled});
  EXPECT_EQ(holds.back(), false);
}

TEST_F(Buttons, HoldableButtonReenabledUnderTheFingerIsHeldAgain) {
  HoldableButton& button = Holdable();
  Down({500, 500});
  button.SetEnabled(false);
  EXPECT_EQ(button.State(), State::Normal);
  button.SetEnabled(true);
  EXPECT_EQ(button.State(), State::Pressed);
  Up({500, 500});
  In().PointerDown(engine::kMousePointerId, {100, 100});
  StepFrames(1);
  button.SetEnabled(false);
  button.SetEnabled(true);
  EXPECT_EQ(button.State(), State::Normal) << "held elsewhere";
}

TEST_F(Buttons, HoldableButtonTakesThePressFromWhatLiesBelow) {
  auto& below = Widget<engine::ui::Button>("Below", {500, 500}, {400, 400});
  int clicks = 0;
  below.onClick().AddListener([&] { ++clicks; });
  auto& button = Widget<HoldableButton>("Hold", {0, 0}, {100, 100}, below.rectTransform());
  button.rectTransform()->SetAnchorMin({0.5f, 0.5f});
  button.rectTransform()->SetAnchorMax({0.5f, 0.5f});
  Tap({500, 500});
  EXPECT_EQ(clicks, 0);
  Tap({400, 400});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, AdsButtonStaysSuspendedUntilAnAdvertIsReady) {
  bool ready = false;
  UI::Buttons::AdsButton::IsRewardedVideoAvailable = [&] { return ready; };
  auto& go = engine::GameObject::Create("Advert");
  go.SetActive(false);
  engine::AnimatorController controller;
  engine::AnimatorControllerParameter suspended;
  suspended.name = "Suspended";
  suspended.type = engine::AnimatorControllerParameterType::Bool;
  controller.parameters.push_back(suspended);
  go.AddComponent<engine::Animator>()->runtimeAnimatorController = &controller;
  auto& button = *go.AddComponent<UI::Buttons::AdsButton>();
  std::vector<bool> enabled;
  button.OnEnabled.AddListener([&](bool e) { enabled.push_back(e); });
  go.SetActive(true);
  EXPECT_EQ(enabled, std::vector<bool>{true});
  EXPECT_TRUE(button.IsEnabled());
  EXPECT_TRUE(button.Suspended());
  StepFrames(3);
  EXPECT_TRUE(button.Suspended());
  ready = true;
  StepFrames(1);
  EXPECT_FALSE(button.Suspended()) << "checked once a frame";
  go.SetActive(false);
  EXPECT_EQ(enabled, (std::vector<bool>{true, false}));
  UI::Buttons::AdsButton::IsRewardedVideoAvailable = nullptr;
}

TEST_F(Buttons, TogglesShowTheirStateInColoursAndPictures) {
  auto& toggle = Widget<engine::ui::Toggle>("Switch", {500, 500});
  toggle.SetIsOn(false);
  auto& background = *toggle.gameObject().GetComponent<engine::ui::Image>();
  auto& handle = *ui_test::MakeRect("Handle", toggle.rectTransform())
                      .gameObject()
                      .AddComponent<engine::ui::Image>();
  handle.SetRaycastTarget(false);
  auto& handler = *toggle.gameObject().AddComponent<ToggleHandler>();
  handler.backgroundImage = &background;
  handler.handlerImage = &handle;
  handler.enabledBackground = engine::Color(0, 1, 0, 1);
  handler.disabledBackground = engine::Color(0.5f, 0.5f, 0.5f, 1);
  handler.enabledHandler = engine::Color(1, 1, 1, 1);
  handler.disabledHandler = engine::Color(0, 0, 0, 1);
  handler.Init();
  EXPECT_EQ(background.color(), engine::Color(0.5f, 0.5f, 0.5f, 1));

  auto on = std::make_unique<engine::Sprite>();
  auto off = std::make_unique<engine::Sprite>();
  auto& icon = *ui_test::MakeRect("Icon", toggle.rectTransform())
                    .gameObject()
                    .AddComponent<engine::ui::Image>();
  icon.SetRaycastTarget(false);
  auto& pictures = *toggle.gameObject().AddComponent<UI::SpritesToggler>();
  pictures.image = &icon;
  pictures.isOnSprite = on.get();
  pictures.isOffSprite = off.get();

  Tap({500, 500});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(background.color(), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(handle.color(), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(icon.sprite(), on.get());
  Tap({500, 500});
  EXPECT_EQ(handle.color(), engine::Color(0, 0, 0, 1));
  EXPECT_EQ(icon.sprite(), off.get());
}

}  // namespace
}  // namespace widget_test
