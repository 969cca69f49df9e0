#include "ui/overlays/modals/bonus_new_building_modal.h"

#include "data/balance/balance.h"
#include "data/content/buildings.h"
#include "data/progress/progress.h"
#include "engine/core/time.h"

ENGINE_REGISTER_TYPE(UI::Modals::BonusNewBuildingModal, "UI.Modals.BonusNewBuildingModal")

namespace UI::Modals {

BonusNewBuildingModal* BonusNewBuildingModal::Show(std::string_view buildingName) {
  BonusNewBuildingModal* window = Instantiate();
  if (!window) return nullptr;
  window->buildingName_ = std::string(buildingName);
  if (const Data::Balance* balance = Data::Balance::Instance())
    window->buildingBalance = (*balance)[window->buildingName_];
  if (const Data::Buildings* buildings = Data::Buildings::Instance())
    if (const Data::Buildings::BuildingInfo* info = (*buildings)[buildingName])
      if (engine::ui::Image* icon = window->buildingIcon.Get()) icon->SetSprite(info->Icon());
  window->Init(window->buildingBalance ? window->buildingBalance->StartBonusSoft() : 0.0);
  window->Invoke(&BonusNewBuildingModal::Reinit, engine::Time::deltaTime());
  return window;
}

void BonusNewBuildingModal::Reinit() {
  Init(buildingBalance ? buildingBalance->StartBonusSoft() : 0.0);
}

void BonusNewBuildingModal::OnWillHide() {
  BonusModal::OnWillHide();
  const Data::Progress* progress = Data::Progress::Instance();
  if (progress && progress->OwnedBuildings().size() > 2 && BonusModals::ShowRateUs)
    BonusModals::ShowRateUs();
}

}  // namespace UI::Modals
