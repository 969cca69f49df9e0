/*
 * Exercises buttons, toggles, sliders and the canvas scaler inside a running scene. Pointer
 * changes are written to the shared input state and take effect when a frame is stepped, so a test
 * steps before it looks at the outcome. Calls made directly on a widget, such as SetInteractable
 * or SetValue, are expected to show at once. The scaler test uses no pointer: it changes the
 * screen size and steps a frame to have the canvas rescaled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_screen.h"
#include "tests/engine/ui/event_probes.h"
#include "tests/engine/ui/ui_test_support.h"

namespace ui_test {
namespace {

using engine::Vector2;
using engine::ui::Button;
using engine::ui::RectTransform;

class WidgetsTest : public testing_support::EngineFixture {
 protected:
  WidgetsTest() {
    MainScene();
    engine::ui::UIScreen::SetSize({1000, 1000});
    engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
    canvas = &MakeCanvas("Canvas");
    canvas->gameObject().AddComponent<engine::ui::GraphicRaycaster>();
  }

  // Anchors the widget to the canvas's bottom-left corner, so at scale 1 `center` is in the same
  // coordinates that Tap takes. A widget at {500, 500} with the default size covers 450..550 on
  // both axes.
  template <class T>
  T& Widget(const std::string& name, Vector2 center, Vector2 size = {100, 100}) {
    auto& rt = MakeRect(name, canvas->rectTransform(), {0, 0}, {0, 0}, size, center);
    rt.gameObject().AddComponent<HitArea>();
    return *rt.gameObject().AddComponent<T>();
  }

  // Press and release go into separate frames, so that the press has been handled before the
  // release arrives.
  void Tap(Vector2 at) {
    auto& in = *engine::Input::State();
    in.PointerDown(0, at);
    StepFrames(1);
    in.PointerUp(0, at);
    StepFrames(1);
  }

  engine::ui::Canvas* canvas = nullptr;
};

TEST_F(WidgetsTest, ButtonClicksOnlyWhileInteractable) {
  auto& button = Widget<Button>("Button", {500, 500});
  int clicks = 0;
  button.onClick().AddListener([&] { ++clicks; });
  Tap({500, 500});
  EXPECT_EQ(clicks, 1);
  button.SetInteractable(false);
  Tap({500, 500});
  EXPECT_EQ(clicks, 1);
  // Restores the button's own flag first, so that only the group on the canvas, an ancestor of the
  // button, can block the next tap.
  button.SetInteractable(true);
  auto& group = *canvas->gameObject().AddComponent<engine::ui::CanvasGroup>();
  group.SetInteractable(false);
  Tap({500, 500});
  EXPECT_EQ(clicks, 1);
  group.SetInteractable(true);
  Tap({500, 500});
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, AnimationTransitionFiresTheTriggerOfEachNewState) {
  auto& button = Widget<Button>("Button", {500, 500});
  button.SetTransition(engine::ui::Selectable::Transition::Animation);
  std::vector<std::string> triggers;
  button.OnAnimationTrigger().AddListener([&](std::string t) { triggers.push_back(t); });
  auto& in = *engine::Input::State();
  // Uses the mouse pointer because the test needs a hover before the press.
  in.PointerMove(engine::kMousePointerId, {500, 500});
  StepFrames(1);
  in.PointerDown(engine::kMousePointerId, {500, 500});
  StepFrames(1);
  in.PointerUp(engine::kMousePointerId, {500, 500});
  StepFrames(1);
  // No frame is stepped after this: the trigger for the disabled state must fire within the call.
  button.SetInteractable(false);
  // After the release the pointer is still over the button, yet the state is Selected: selection
  // takes precedence over the highlight.
  EXPECT_EQ(triggers, (std::vector<std::string>{"Highlighted", "Pressed", "Selected", "Disabled"}));
}

TEST_F(WidgetsTest, SpriteSwapShowsEachStatesSpriteOnTheTargetImage) {
  auto& button = Widget<Button>("Button", {500, 500});
  auto& image = *button.gameObject().AddComponent<engine::ui::Image>();
  // Declared before the sprites that are cut from it, so it is destroyed after them.
  engine::Texture2D texture(8, 8);
  std::vector<std::unique_ptr<engine::Sprite>> sprites;
  // Sprite 0 is the image's own; 1 to 4 stand for the highlighted, pressed, selected and disabled
  // states.
  for (int i = 0; i < 5; ++i)
    sprites.push_back(engine::Sprite::Create(&texture, {0, 0, 8, 8}));
  engine::Sprite& own = *sprites[0];
  image.SetSprite(&own);
  engine::ui::SpriteState state;
  state.highlightedSprite = sprites[1].get();
  state.pressedSprite = sprites[2].get();
  state.selectedSprite = sprites[3].get();
  state.disabledSprite = sprites[4].get();
  // The content names the target by its object, whose first component is its transform.
  button.SetTargetGraphic(&button.gameObject().transform());
  button.SetTransition(engine::ui::Selectable::Transition::SpriteSwap);
  button.SetSpriteState(state);

  std::vector<const engine::Sprite*> shown;
  // Records what the image is showing now, so the whole sequence can be compared in one go at the
  // end.
  const auto look = [&] { shown.push_back(image.activeSprite()); };
  auto& in = *engine::Input::State();
  look();
  in.PointerMove(engine::kMousePointerId, {500, 500});
  StepFrames(1);
  look();
  in.PointerDown(engine::kMousePointerId, {500, 500});
  StepFrames(1);
  look();
  in.PointerUp(engine::kMousePointerId, {500, 500});
  // Release and move away share one frame. The click leaves the button selected and the pointer is
  // no longer over it, so the selected sprite shows.
  in.PointerMove(engine::kMousePointerId, {900, 900});
  StepFrames(1);
  look();
  button.SetInteractable(false);
  look();
  EXPECT_EQ(shown, (std::vector<const engine::Sprite*>{&own, sprites[1].get(), sprites[2].get(),
                                                       sprites[3].get(), sprites[4].get()}));
  // A swap changes only activeSprite; the sprite assigned to the image stays as it was, which is
  // what allows it to come back.
  EXPECT_EQ(image.sprite(), &own);
  // Turning the component off differs from making it non-interactable: it drops the swapped sprite
  // and the image shows its own again.
  button.SetEnabled(false);
  StepFrames(1);
  EXPECT_EQ(image.activeSprite(), &own);
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
  auto& group = *canvas->gameObject().AddComponent<engine::ui::ToggleGroup>();
  std::vector<engine::ui::Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    auto& t = Widget<engine::ui::Toggle>("T" + std::to_string(i), {150.0f + 200 * i, 500});
    // Listens before joining the group, so the changes caused by joining are recorded too and have
    // to be cleared below. `i` is captured by value because it changes with each turn of the loop.
    t.onValueChanged().AddListener(
        [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "on" : "off")); });
    t.SetGroup(&group);
    toggles.push_back(&t);
  }
  // All started on: joining the group switched the earlier ones off.
  EXPECT_EQ(group.ActiveToggles(), std::vector<engine::ui::Toggle*>{toggles[2]});
  changes.clear();
  Tap({150, 500});
  // The toggle that was on goes off before the new one reports on.
  EXPECT_EQ(changes, (std::vector<std::string>{"2off", "0on"}));
  changes.clear();
  Tap({150, 500});  // the last one on stays on
  EXPECT_TRUE(toggles[0]->isOn());
  // With switching off allowed, the same tap that had no effect above now leaves the group with
  // none on.
  group.SetAllowSwitchOff(true);
  Tap({150, 500});
  EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(WidgetsTest, SliderClampsRoundsAndFollowsThePointer) {
  auto& slider = Widget<engine::ui::Slider>("Slider", {500, 500}, {200, 20});
  // Stretched over the slider with no extra size, so the anchors alone decide how much of it the
  // fill covers.
  auto& fill = MakeRect("Fill", slider.rectTransform(), {0, 0}, {1, 1}, {0, 0});
  slider.SetFillRect(&fill);
  slider.SetMaxValue(10);
  slider.SetWholeNumbers(true);
  std::vector<float> values;
  slider.onValueChanged().AddListener([&](float v) { values.push_back(v); });
  slider.SetValue(3.4f);
  slider.SetValue(3.2f);  // rounds to the same value: no event
  slider.SetValue(42);
  // 3.4 rounds to 3 and 42 is clamped to the maximum of 10.
  EXPECT_EQ(values, (std::vector<float>{3, 10}));
  slider.SetValue(3);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.3f);
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.3f);
  // The slider spans x 400..600: a press at 550 is three quarters along.
  auto& in = *engine::Input::State();
  in.PointerDown(0, {550, 500});
  StepFrames(1);
  // (550 - 400) / 200 = 0.75, which is 7.5 of 10 and rounds to 8.
  EXPECT_FLOAT_EQ(slider.value(), 8);
  in.PointerMove(0, {420, 500});
  StepFrames(1);
  // The pointer is still down, so moving it drags the value: (420 - 400) / 200 = 0.1, or 1 of 10.
  EXPECT_FLOAT_EQ(slider.value(), 1);
}

TEST_F(WidgetsTest, ScalerFactorForScreens) {
  using engine::ui::CanvasScaler;
  // One scaler setup and screen size with the scale factor they must give.
  struct Case {
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    Vector2 screen;
    float factor;
  };
  // With a 1080 x 1920 reference, a 2160 x 1920 screen has a width ratio of 2 and a height ratio
  // of 1. Match 0 takes the width ratio and match 1 the height ratio, while Expand takes the
  // smaller of the two and Shrink the larger.
  const Case cases[] = {
      {CanvasScaler::ScaleMode::ConstantPixelSize, {}, 0, {1080, 1920}, 1.5f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, {}, 0, {1080, 1920}, 1.0f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, {}, 1, {1080, 1920}, 1.0f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, {}, 0, {2160, 1920}, 2.0f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, {}, 1, {2160, 1920}, 1.0f},
      // halfway in log space between 2 and 1: the square root of 2
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, {}, 0.5f, {2160, 1920}, 1.4142135f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize,
       CanvasScaler::ScreenMatchMode::Expand,
       0,
       {2160, 1920},
       1.0f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize,
       CanvasScaler::ScreenMatchMode::Shrink,
       0,
       {2160, 1920},
       2.0f},
  };
  auto& scaler = *canvas->gameObject().AddComponent<CanvasScaler>();
  scaler.SetReferenceResolution({1080, 1920});
  // Counts only for the ConstantPixelSize row; the other rows must ignore it.
  scaler.SetScaleFactor(1.5f);
  for (const auto& c : cases) {
    scaler.SetUiScaleMode(c.mode);
    scaler.SetScreenMatchMode(c.match);
    scaler.SetMatchWidthOrHeight(c.matchWidthOrHeight);
    engine::ui::UIScreen::SetSize(c.screen);
    StepFrames(1);
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f)
        << c.screen.x << " " << c.matchWidthOrHeight;
    // The canvas is measured in scaled units: at factor 2 a 2160 wide screen is 1080 units wide.
    EXPECT_NEAR(canvas->rectTransform()->rect().width, c.screen.x / c.factor, 1e-3f);
  }
}

}  // namespace
}  // namespace ui_test
