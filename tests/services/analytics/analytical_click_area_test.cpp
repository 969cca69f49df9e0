// Click areas report taps that reach them through the engine's input: an event with the entity
// and the extra parameters, or a counted user property; an opted-out area reports nothing.
#include "services/analytics/analytical_click_area.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/io/storage.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_screen.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/services/recording_sdk.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace services_test {
namespace {

using Utils::AnalyticalClickArea;

class ClickAreaTest : public testing_support::EngineFixture {
 protected:
  ClickAreaTest() {
    MainScene();
    engine::Storage::SetDataDirectory(Engine(), data_.Path());
    engine::ui::UIScreen::SetSize({1000, 1000});
    engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
    canvas_ = &ui_test::MakeCanvas("Canvas");
    canvas_->gameObject().AddComponent<engine::ui::GraphicRaycaster>();
  }
  AnalyticalClickArea& Area(const std::string& name, engine::Vector2 at) {
    auto& rect = ui_test::MakeRect(name, canvas_->rectTransform(), {0, 0}, {0, 0}, {100, 100}, at);
    rect.gameObject().AddComponent<engine::ui::Image>();
    return *rect.gameObject().AddComponent<AnalyticalClickArea>();
  }
  void Tap(engine::Vector2 at) {
    engine::InputState& in = *engine::Input::State();
    in.PointerDown(0, at);
    StepFrames(1);
    in.PointerUp(0, at);
    StepFrames(1);
  }

  testing_support::TempDir data_;
  RecordingSdk sdk_;
  engine::ui::Canvas* canvas_ = nullptr;
};

TEST_F(ClickAreaTest, EachLogTypeReportsItsWay) {
  AnalyticalClickArea& event = Area("PlayButton", {200, 200});
  event.logType = AnalyticalClickArea::LogType::Event;
  event.eventParams = {{"screen", "menu"}};
  AnalyticalClickArea& counted = Area("Settings", {500, 500});
  counted.logType = AnalyticalClickArea::LogType::UserProperty;
  counted.entityName = "gear";
  AnalyticalClickArea& silent = Area("Quiet", {800, 800});
  silent.logType = AnalyticalClickArea::LogType::OptOut;
  StepFrames(1);
  Tap({200, 200});
  Tap({500, 500});
  Tap({500, 500});
  Tap({800, 800});
  EXPECT_EQ(sdk_.lines,
            (std::vector<std::string>{"event click screen=menu entity=playbutton",
                                      "property clicks_gear=1", "property clicks_gear=2"}));
}

}  // namespace
}  // namespace services_test
