// A phone-sized screen with an event system, for windows made from the game's own templates,
// touched through pointer events into the engine's input.
#pragma once

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/io/storage.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/rect_centre.h"
#include "tests/support/temp_dir.h"

namespace ui_overlays_test {

class WindowFixture : public testing_support::EngineFixture {
 protected:
  WindowFixture() {
    engine::Storage::SetDataDirectory(Engine(), data_.Path());
    MainScene();
    engine::ui::UIScreen::SetSize({1080, 1920});
    engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
    StepFrames(1);
  }

  /// A press and a release on the centre of `rect`, a frame each.
  void Tap(const engine::ui::RectTransform& rect) {
    const engine::Vector2 at = testing_support::RectCentre(rect);
    engine::Input::State()->PointerDown(engine::kMousePointerId, at);
    StepFrames(1);
    engine::Input::State()->PointerUp(engine::kMousePointerId, at);
    StepFrames(1);
  }
  template <class C>
  void Tap(const C& component) {
    Tap(*component.gameObject().template GetComponent<engine::ui::RectTransform>());
  }

  testing_support::TempDir data_;
};

}  // namespace ui_overlays_test
