#include "ui/overlays/modals/boost_modal.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/log/log.h"

ENGINE_REGISTER_TYPE(UI::Modals::BoostModal, "UI.Modals.BoostModal")

namespace UI::Modals {

std::string BoostModal::TypePath(const Data::Boosts::Boost& boost) {
  return "UI/Modals/Boost" + std::string(Data::Boosts::BoostTypeName(boost.Type())) + "Modal";
}

IBoostModal* BoostModal::Show(Data::Boosts::Boost& boost, Pledge preactivatedCause) {
  const std::string path = TypePath(boost);
  engine::Engine* engine = engine::Engine::Current();
  const engine::Template* own = engine ? engine->resources().Load<engine::Template>(path) : nullptr;
  if (own) {
    if (engine::GameObject* root = engine::Instantiate(*own)) {
      for (const auto& component : root->components())
        if (auto* window = dynamic_cast<IBoostModal*>(component.get()))
          if (window->TryInit(boost, preactivatedCause)) return window;
      engine::Log::Error("The window at " + path + " does not offer " + boost.name());
      engine::Object::Destroy(root);
    }
  }
  return BoostModalBase::Show(boost, preactivatedCause);
}

}  // namespace UI::Modals
