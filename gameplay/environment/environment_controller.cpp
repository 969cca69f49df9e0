#include "gameplay/environment/environment_controller.h"

#include "data/content/buildings.h"
#include "engine/core/time.h"
#include "engine/graphics/render_settings.h"
#include "engine/log/log.h"
#include "foundation/events/extensions_event.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_camera.h"
#include "gameplay/world/gameplay_controller.h"

namespace Gameplay {

namespace {

engine::Color LerpUnclamped(const engine::Color& a, const engine::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace

void EnvironmentController::Apply(const Common::EnvironmentInfo& environment,
                                  engine::Material* skyboxMaterial) {
  // The material is optional; the fog colour is set either way.
  if (skyboxMaterial) {
    skyboxMaterial->SetColor("_Color1", environment.GroundColor());
    skyboxMaterial->SetColor("_Color2", environment.SkyColor());
  }
  engine::RenderSettings::SetFogColor(environment.FogColor());
}

void EnvironmentController::Init(GameplayCamera* camera) {
  environment_ = defaultEnvironment;
  ApplyEnvironment();
  // The listener holds a reference instead of a bare pointer, so a focus event that outlives the
  // controller finds nothing and does nothing.
  const engine::Ref<EnvironmentController> self(this);
  auto focused = [self](Building* building) {
    if (EnvironmentController* own = self.Get()) own->OnBuildingFocused(building);
  };
  Tolvenex::Helpers::Extensions::ExtensionsEvent::AddListener<Building*>(
      camera ? &camera->OnBuildingFocused : nullptr, *this, focused,
      camera ? camera->FocusedBuilding() : nullptr);
  Common::InitFramework::SetInitialized(*this);
}

void EnvironmentController::ApplyEnvironment() {
  Apply(environment_, skyboxMaterial.Get());
  OnEnvironmentChanged.Invoke(environment_);
}

Common::EnvironmentInfo EnvironmentController::TargetOf(Building* building) {
  // This test comes before the lookup, so a marked building without a definition is not reported.
  if (!building || defaultEnvironmentBuildings_.contains(building->id().Value()))
    return defaultEnvironment;
  const Data::Buildings* definitions = Data::Buildings::Instance();
  const Data::Buildings::BuildingInfo* info =
      definitions ? (*definitions)[building->name()] : nullptr;
  if (!info) {
    // The insertion succeeds just the first time a name is seen, which keeps repeated focusing
    // from filling the log. Buildings that share a name share one report.
    if (reportedUndefined_.insert(building->name()).second)
      engine::Log::Error("EnvironmentController: " + building->name() +
                         " has no definition; it shows the default environment");
    return defaultEnvironment;
  }
  return info->Environment();
}

void EnvironmentController::OnBuildingFocused(Building* building) {
  // When focus is lost, the current building's colours are used; if there is none either, TargetOf
  // gets null and returns the default.
  if (!building && GameplayController::IsInstanced())
    building = GameplayController::Instance()->CurrentBuilding();
  // Two routines running together would both write environment_ each frame, so the old one has to
  // stop first.
  if (changingBackgroundRoutine_) StopCoroutine(changingBackgroundRoutine_);
  changingBackgroundRoutine_ = StartCoroutine(TransitionRoutine(TargetOf(building)));
}

bool EnvironmentController::UsesDefault(const Building* building) const {
  return building && defaultEnvironmentBuildings_.contains(building->id().Value());
}

void EnvironmentController::SetDefault(Building* building, bool isDefault) {
  if (building) {
    if (isDefault)
      defaultEnvironmentBuildings_.insert(building->id().Value());
    else
      defaultEnvironmentBuildings_.erase(building->id().Value());
  }
  // The blend is rerun for the focused building, which need not be the one just marked.
  if (GameplayCamera::IsInstanced())
    if (Building* focused = GameplayCamera::Instance()->FocusedBuilding())
      OnBuildingFocused(focused);
}

engine::Routine EnvironmentController::TransitionRoutine(Common::EnvironmentInfo target) {
  // The start is copied because the loop overwrites environment_; blending from the live value
  // would compound the steps.
  const Common::EnvironmentInfo start = environment_;
  // With a duration of 0.25 and 0.1 s frames, t takes 0, 0.4 and 0.8, and the exact target is set
  // after the loop. A duration of zero skips the loop, and with it the division.
  for (float time = 0.0f; time < transitionDuration; time += engine::Time::deltaTime()) {
    const float t = time / transitionDuration;
    environment_.groundColor = LerpUnclamped(start.groundColor, target.groundColor, t);
    environment_.skyColor = LerpUnclamped(start.skyColor, target.skyColor, t);
    ApplyEnvironment();
    co_await engine::NextFrame{};
  }
  environment_ = target;
  ApplyEnvironment();
  changingBackgroundRoutine_ = {};
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::EnvironmentController, "Gameplay.EnvironmentController")
