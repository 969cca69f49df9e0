#include "ui/overlays/ui_controller.h"

#include "gameplay/boosts/boosts_controller.h"
#include "services/ads/ads_wrapper.h"
#include "ui/hud/swarm.h"
#include "ui/overlays/modals/message_modal.h"
#include "ui/overlays/modals/modals.h"

ENGINE_REGISTER_TYPE(UI::UIController, "UI.UIController")

namespace UI {

void UIController::Awake() {
  SingletonBehaviour<UIController>::Awake();
  ConnectHooks();
}

Header* UIController::CurrentHeader() {
  return IsInstanced() ? Instance()->header.Get() : nullptr;
}

void UIController::ConnectHooks() {
  Swarm::GetHeader = &UIController::CurrentHeader;
  Header::IsModalOpen = [] { return Modals::Modals::Count() > 0; };
  Utils::AdsWrapper::ShowMessage = [](const std::string& messageId) {
    Modals::MessageModal::Show(messageId);
  };
  Gameplay::BoostsController::SpawnSwarm =
      [](Common::Pledge pledge, const Gameplay::BoostsController::SwarmRequest& request) {
        if (Swarm* swarm = Swarm::Instance())
          swarm->Spawn(pledge,
                       Swarm::Description(request.positionNormalized, std::nullopt, std::nullopt,
                                          std::nullopt, request.amount, request.big));
      };
}

}  // namespace UI
