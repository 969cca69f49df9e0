/*
 * Each late update moves the blend weight, then turns the anchor's enabled axes by that weight
 * toward the camera's angles plus the offset. Without a camera or an anchor the frame is skipped
 * and the weight stays as it was.
 */
#include "gameplay/decorations/look_at_camera.h"

#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/math/mathf.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_camera.h"

namespace Gameplay::Decorations {

void LookAtCamera::Describe(engine::TypeBuilder<LookAtCamera>& t) {
  // After the camera rig has placed the camera.
  t.ExecutionOrder(100);
}

void LookAtCamera::LateUpdate() {
  if (!GameplayCamera::IsInstanced()) return;
  const GameplayCamera* rig = GameplayCamera::Instance();
  const engine::Camera* camera = rig ? rig->Camera() : nullptr;
  engine::Transform* turned = anchor.Get();
  if (!camera || !turned) return;
  // Closes the fraction deltaTime of the remaining gap: from 0 with frames of 0.1 s the weight
  // goes to 0.1, then 0.19.
  activeRatio += engine::Time::deltaTime() * ((isActive ? 1.0f : 0.0f) - activeRatio);
  const engine::Vector3 target = camera->transform().eulerAngles() + eulerOffset;
  engine::Vector3 angles = turned->eulerAngles();
  // LerpAngle takes the shorter way round, so halfway from 350 to 10 degrees is 0, not 180.
  if (axisX) angles.x = engine::Mathf::LerpAngle(angles.x, target.x, activeRatio);
  if (axisY) angles.y = engine::Mathf::LerpAngle(angles.y, target.y, activeRatio);
  if (axisZ) angles.z = engine::Mathf::LerpAngle(angles.z, target.z, activeRatio);
  turned->SetEulerAngles(angles);
}

}  // namespace Gameplay::Decorations

ENGINE_REGISTER_TYPE(Gameplay::Decorations::LookAtCamera, "Gameplay.Decorations.LookAtCamera")
