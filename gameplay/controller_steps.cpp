#include "gameplay/controller_steps.h"

#include <algorithm>

#include "data/progress/progress.h"
#include "engine/core/per_engine.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"
#include "gameplay/environment/environment_controller.h"
#include "gameplay/environment/fx_manager.h"
#include "gameplay/income/income_controller.h"
#include "gameplay/shop/shop_controller.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_camera.h"
#include "gameplay/world/gameplay_controller.h"
#include "gameplay/world/obscure_controller.h"

namespace Gameplay {

namespace {

void InitBoostsController(GameplayController&) {
  if (BoostsController* boosts = BoostsController::Instance())
    boosts->Init(Data::Progress::Instance());
}

void InitGameplayCamera(GameplayController& gameplay) {
  GameplayCamera* camera = GameplayCamera::Instance();
  if (!camera) return;
  camera->OnBuildingFocused.AddListener(
      gameplay, [&gameplay](Building* building) { gameplay.OnBuildingFocused(building); });
  camera->Init(&gameplay);
}

void InitObscureController(GameplayController& gameplay) {
  if (ObscureController* obscure = ObscureController::Instance())
    obscure->Init(&gameplay, GameplayCamera::Instance());
}

void InitSyncTime(GameplayController&) {
  if (Common::SyncTime* clock = Common::SyncTime::Instance()) clock->Sync();
}

void InitEnvironmentController(GameplayController&) {
  if (EnvironmentController* environment = EnvironmentController::Instance())
    environment->Init(GameplayCamera::Instance());
}

void InitFXManager(GameplayController&) {
  if (FXManager* effects = FXManager::Instance()) effects->Init();
}

void InitIncomeController(GameplayController&) {
  if (IncomeController* income = IncomeController::Instance()) income->Init();
}

void InitShopController(GameplayController&) {
  if (ShopController* shop = ShopController::Instance()) shop->Init();
}

// The gameplay's own controllers, by rank (see the header): one line each.
std::vector<ControllerStep> Table() {
  return {
      {1, "BoostsController", InitBoostsController},
      {2, "GameplayCamera", InitGameplayCamera},
      {3, "ObscureController", InitObscureController},
      {4, "EnvironmentController", InitEnvironmentController},
      {5, "SyncTime", InitSyncTime},
      {6, "IncomeController", InitIncomeController},
      {7, "FXManager", InitFXManager},
      {10, "ShopController", InitShopController},
  };
}

}  // namespace

std::vector<ControllerStep>& ControllerSteps::Registered() {
  // The registrars fill the process-wide list before any engine; each engine starts from it.
  static engine::PerEngine<std::vector<ControllerStep>> registered;
  return registered.Get();
}

void ControllerSteps::Add(ControllerStep step) {
  Registered().push_back(std::move(step));
}

std::vector<ControllerStep> ControllerSteps::All() {
  std::vector<ControllerStep> steps = Table();
  steps.insert(steps.end(), Registered().begin(), Registered().end());
  std::stable_sort(
      steps.begin(), steps.end(),
      [](const ControllerStep& a, const ControllerStep& b) { return a.rank < b.rank; });
  return steps;
}

}  // namespace Gameplay
