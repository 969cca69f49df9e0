// A screen of 1000 x 1000 pixels with an event system and a root canvas that takes raycasts,
// and helpers that drive widgets the way a player does: pointer events into the engine's input.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_screen.h"
#include "tests/engine/ui/ui_test_support.h"

namespace widget_test {

class WidgetFixture : public testing_support::EngineFixture {
 protected:
  WidgetFixture() {
    MainScene();
    engine::ui::UIScreen::SetSize({1000, 1000});
    engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
    canvas = &ui_test::MakeCanvas("Canvas");
    canvas->gameObject().AddComponent<engine::ui::GraphicRaycaster>();
  }

  /// An object at `center` (canvas pixels from the lower-left corner) with an image that takes
  /// raycasts and a component T.
  template <class T>
  T& Widget(const std::string& name, engine::Vector2 center, engine::Vector2 size = {100, 100},
            engine::ui::RectTransform* parent = nullptr) {
    auto& rt = ui_test::MakeRect(name, parent ? parent : canvas->rectTransform(), {0, 0}, {0, 0},
                                 size, center);
    if (!rt.gameObject().GetComponent<engine::ui::Image>())
      rt.gameObject().AddComponent<engine::ui::Image>();
    return *rt.gameObject().AddComponent<T>();
  }

  engine::InputState& In() { return *engine::Input::State(); }
  void Down(engine::Vector2 at, int32_t id = engine::kMousePointerId) {
    In().PointerDown(id, at);
    StepFrames(1);
  }
  void Move(engine::Vector2 to, int32_t id = engine::kMousePointerId) {
    In().PointerMove(id, to);
    StepFrames(1);
  }
  void Up(engine::Vector2 at, int32_t id = engine::kMousePointerId) {
    In().PointerUp(id, at);
    StepFrames(1);
  }
  void Tap(engine::Vector2 at) {
    Down(at);
    Up(at);
  }

  engine::ui::Canvas* canvas = nullptr;
};

}  // namespace widget_test
