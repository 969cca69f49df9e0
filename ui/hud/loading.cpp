#include "ui/hud/loading.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "foundation/events/extensions_event.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"

ENGINE_REGISTER_TYPE(UI::Loading, "UI.Loading")

namespace UI {

void Loading::Awake() {
  if (Loading* kept = kept_.Get(); kept && kept != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  kept_ = engine::Ref<Loading>(this);
  if (engine::Engine* engine = engine::Engine::Current())
    engine->scenes().DontDestroyOnLoad(gameObject());
  using Controller = Gameplay::GameplayController;
  Controller::OnInstanceChanged.AddListener(*this,
                                            [this](Controller* controller) { Follow(controller); });
  if (Controller::IsInstanced()) Follow(Controller::Instance());
}

void Loading::OnDestroy() {
  if (kept_.Get() == this) kept_ = {};
}

void Loading::Follow(Gameplay::GameplayController* controller) {
  if (!controller) return;
  Tolvenex::Helpers::Extensions::ExtensionsEvent::AddListener<float>(
      &controller->OnLoading, *this, [this](float progress) { Show(progress); }, 0.0f);
}

void Loading::Show(float progress) {
  if (engine::ui::Slider* slider = progressBar.Get()) slider->SetValue(progress);
  gameObject().SetActive(progress < 1.0f);
}

}  // namespace UI
