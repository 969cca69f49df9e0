#include "tests/sdk/sdk_fixture.h"

#include <array>

#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/io/storage.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "sdk/tools/tolvenex_settings.h"
#include "tests/support/rect_centre.h"

namespace sdk_test {

SdkFixture::SdkFixture() {
  engine::Storage::SetDataDirectory(Engine(), data_.Path());
  bridge_ = static_cast<RecordingBridge*>(
      &engine::AndroidBridge::Install(Engine(), std::make_unique<RecordingBridge>()));
  engine::ui::UIScreen::SetSize({1080, 1920});
  MainScene();
  engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
}

void SdkFixture::UseApiHost(const std::string& host) {
  auto settings = std::make_unique<Tolvenex::TolvenexSettings>();
  settings->apiHost = host;
  settings->currencyAccessKey = "0123456789abcdef0123456789abcdef";
  Engine().resources().Add("TolvenexSettings", std::move(settings));
}

void SdkFixture::Tap(const engine::GameObject& object) {
  StepFrames(1);  // the layout of a page shown this frame
  const engine::Vector2 at =
      testing_support::RectCentre(*object.GetComponent<engine::ui::RectTransform>());
  auto& input = *engine::Input::State();
  input.PointerDown(0, at);
  StepFrames(1);
  input.PointerUp(0, at);
  StepFrames(1);
}

engine::GameObject* SdkFixture::DialogPart(const std::string& path) const {
  engine::GameObject* part = engine::GameObject::Find("/ConsentDialog/" + path);
  return part && part->activeInHierarchy() ? part : nullptr;
}

}  // namespace sdk_test
