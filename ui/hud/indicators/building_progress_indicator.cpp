#include "ui/hud/indicators/building_progress_indicator.h"

#include <cmath>
#include <vector>

#include "data/balance/balance.h"
#include "data/progress/progress.h"
#include "foundation/events/extensions_event.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/gameplay_camera.h"

ENGINE_REGISTER_TYPE(UI::Indicators::BuildingProgressIndicator,
                     "UI.Indicators.BuildingProgressIndicator")

namespace UI::Indicators {

void BuildingProgressIndicator::Start() {
  if (Common::UI::MissNote* note = missNote.Get()) note->Init(*this);
  if (engine::ui::Button* button = upgradeButton.Get())
    button->onClick().AddListener(*this, [this] {
      if (Gameplay::Building* shown = building.Get(); shown && ShowDecorModal)
        ShowDecorModal(*shown);
    });
  OnDecorModalShown.AddListener(*this, [this] {
    dismissActions = true;
    UpdateUpgradeView();
  });
  Common::InitFramework::AfterInit<Gameplay::GameplayController>(
      *this, std::function<void()>([this] { OnReady(); }));
}

void BuildingProgressIndicator::OnReady() {
  if (SeparatedProgressBar* bar = progressBar.Get()) {
    std::vector<float> serifs;
    if (const Data::Balance* balance = Data::Balance::Instance())
      for (float t : balance->BuildingProgressThresholds())
        if (std::fabs(0.5f - t) < 0.45f) serifs.push_back(t);
    bar->Init(serifs);
  }
  if (Data::Progress* progress = Data::Progress::Instance()) {
    progress->OnElementStepChanged.AddListener(
        *this, [this](const std::string& name, Data::Element*, int32_t) {
          if (building && building->name() == name) UpdateView();
        });
    progress->OnDecorCountChanged.AddListener(*this, [this](const std::string& name, int32_t) {
      if (building && building->name() == name) UpdateView();
    });
  }
  Gameplay::GameplayCamera* camera =
      Gameplay::GameplayCamera::IsInstanced() ? Gameplay::GameplayCamera::Instance() : nullptr;
  Tolvenex::Helpers::Extensions::ExtensionsEvent::AddListener<Gameplay::Building*>(
      camera ? &camera->OnBuildingFocused : nullptr, *this,
      [this](Gameplay::Building* focused) { Focus(focused); },
      camera ? camera->FocusedBuilding() : nullptr);
}

void BuildingProgressIndicator::Focus(Gameplay::Building* focused) {
  building = engine::Ref<Gameplay::Building>(focused);
  if (focused && buildingName) buildingName->SetID(focused->name());
  dismissActions = false;
  UpdateUpgradeView();
  UpdateView();
}

void BuildingProgressIndicator::UpdateView() {
  Gameplay::Building* shown = building.Get();
  if (!shown) {
    onMissedActionsCountChanged.Invoke(0);
    return;
  }
  const Data::Balance* balance = Data::Balance::Instance();
  const Data::Progress* progress = Data::Progress::Instance();
  const float complete = shown->CompleteProgress();
  const int32_t count = (balance ? balance->GetCompleteThresholdsCount(complete) : 0) -
                        (progress ? progress->GetDecorCount(shown->name()) : 0);
  if (count != missedActionsCount) {
    dismissActions = false;
    missedActionsCount = count;
    UpdateUpgradeView();
  }
  if (SeparatedProgressBar* bar = progressBar.Get()) bar->SetValue(complete);
}

void BuildingProgressIndicator::UpdateUpgradeView() {
  const bool show = upgradeButton && missedActionsCount > 0 && !dismissActions;
  if (engine::Animator* states = animator.Get())
    states->SetBool("ShowUpgrade", show);
  else if (engine::ui::Button* button = upgradeButton.Get())
    button->gameObject().SetActive(show);
  onMissedActionsCountChanged.Invoke(dismissActions ? 0 : missedActionsCount);
}

void BuildingProgressIndicator::SetMissedActionsCount(int32_t value) {
  if (value == missedActionsCount) return;
  dismissActions = false;
  missedActionsCount = value;
  UpdateUpgradeView();
}

void BuildingProgressIndicator::SetDismissActions(bool value) {
  dismissActions = value;
  UpdateUpgradeView();
}

}  // namespace UI::Indicators
