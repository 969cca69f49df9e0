/*
 * Turns two animated values into camera motion while a building is celebrated. Init stores the
 * building's bounds, and each applied animation step converts the normalized altitude into a
 * height within them. The rig is handed speeds rather than positions, so its own clamps and
 * damping still apply.
 */
#include "gameplay/world/building_finalization.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_camera.h"

namespace Gameplay {

void BuildingFinalization::Awake() {
  Super::Awake();
  Common::InitFramework::AfterInit<Data::Progress>(
      *this, std::function<void(Data::Progress*)>([this](Data::Progress* p) { OnProgress(p); }));
}

void BuildingFinalization::OnProgress(Data::Progress* progress) {
  if (!progress) return;
  progress->OnNewBuildingOwned.AddListener(
      *this, [this](const std::string&) { engine::Object::Destroy(&gameObject()); });
}

void BuildingFinalization::Init(Building* building) {
  if (!building) return;
  bounds = building->Bounds();
  transform().SetPosition({bounds.center.x, bounds.min().y, bounds.center.z});
}

void BuildingFinalization::OnDidApplyAnimationProperties() {
  if (!GameplayCamera::IsInstanced()) return;
  GameplayCamera* camera = GameplayCamera::Instance();
  constexpr float kClose = 1.0f / 4096.0f;
  // With bounds from 10 to 30, a normalized altitude of 0.5 gives 20 and 1.5 gives 40, above the
  // roof.
  const float target =
      bounds.min().y + (bounds.max().y - bounds.min().y) * cameraAltitudeNormalized;
  const float gap = target - camera->VerticalPosition();
  const float frame = engine::Time::smoothDeltaTime();
  // About 38 % of the gap per frame, within the camera's own speed limit.
  if (engine::Mathf::Abs(gap) > kClose && frame > 0.0f)
    camera->SetVerticalSpeed(gap * 0.381966f / frame);
  // A near-zero spin is not sent, which leaves the rig free to settle at its idle spin.
  if (engine::Mathf::Abs(cameraRotationSpeed) > kClose)
    camera->SetRotationSpeed(cameraRotationSpeed);
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::BuildingFinalization, "Gameplay.BuildingFinalization")
