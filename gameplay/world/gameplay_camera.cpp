/*
 * Integrates the rig's vertical and rotation speeds in LateUpdate, damps them, then places the
 * camera and reapplies its zoom. Speeds are clamped by their setters, and height changes during
 * play pass through SetVerticalPosition, which also updates the focused building and raises the
 * events. When the set of buildings changes, the height range, clip planes, fog and zoom limits
 * are recomputed from the buildings' bounds. Init must supply the controller first: without it no
 * building is focused.
 */
#include "gameplay/world/gameplay_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/render_settings.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "foundation/events/extensions_event.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"

namespace Gameplay {

using engine::Mathf;

namespace {

constexpr float kGolden = 0.381966f;  // 1 - 1/phi

}  // namespace

void GameplayCamera::Awake() {
  Super::Awake();
  // No frame update runs before Init.
  SetEnabled(false);
}

// Clearing both speeds keeps a rig that is enabled again from resuming its old motion.
void GameplayCamera::OnDisable() {
  SetVerticalSpeed(0.0f);
  SetRotationSpeed(0.0f);
}

void GameplayCamera::Init(GameplayController* controller) {
  // Stored before anything else, because SetVerticalPosition and SetFollowBuildingProgress reach
  // the controller through this reference.
  gameplay = engine::Ref<GameplayController>(controller);
  if (controller) {
    Tolvenex::Helpers::Extensions::ExtensionsEvent::AddListener<const std::vector<Building*>&>(
        &controller->OnBuildingsSetChanged, *this,
        [this](const std::vector<Building*>& buildings) { OnBuildingsSetChanged(buildings); },
        controller->Buildings());
    // Without a current building the pivot stays where it is.
    if (Building* current = controller->CurrentBuilding())
      SetVerticalPosition(current->Bounds().center.y);
  }
  SetEnabled(true);
}

float GameplayCamera::FocusDistance() const {
  const engine::Camera* view = camera.Get();
  return view ? (view->nearClipPlane() + view->farClipPlane()) * 0.5f : 0.0f;
}

float GameplayCamera::VerticalPosition() const {
  return transform().localPosition->y;
}

void GameplayCamera::SetVerticalPosition(float value) {
  value = Mathf::Clamp(value, verticalRange.x, verticalRange.y);
  engine::Vector3 local = transform().localPosition;
  local.y = value;
  transform().localPosition = local;
  GameplayController* controller = gameplay.Get();
  // The clamp works on the local height, but the building lookup takes the pivot's world height,
  // read after the move.
  SetFocusedBuilding(controller ? controller->GetBuilding(transform().position().y) : nullptr);
  OnVerticalPositionChanged.Invoke(value);
}

void GameplayCamera::SetFocusedBuilding(Building* value) {
  if (focusedBuilding.Get() == value) return;
  focusedBuilding = engine::Ref<Building>(value);
  OnBuildingFocused.Invoke(value);
}

void GameplayCamera::SetVerticalSpeed(float value) {
  verticalSpeed = Mathf::Clamp(value, -maxVerticalSpeed, maxVerticalSpeed);
}

void GameplayCamera::SetRotation(float value) {
  // Shifting by 180 around the wrap gives the signed range: 190 becomes Repeat(370, 360) - 180 =
  // -170, and 180 becomes -180.
  rotation = Mathf::Repeat(value + 180.0f, 360.0f) - 180.0f;
  transform().localRotation = engine::Quaternion::Euler(0.0f, rotation, 0.0f);
}

void GameplayCamera::SetRotationSpeed(float value) {
  rotationSpeed = Mathf::Clamp(value, -RotationSpeedMax, RotationSpeedMax);
  // The smoothing velocity belongs to the previous speed; left in place, it would carry the old
  // trend into the new one.
  rotationSpeedDampSpeed = 0.0f;
}

float GameplayCamera::Size() const {
  const engine::Camera* view = camera.Get();
  return view ? view->orthographicSize() : 0.0f;
}

void GameplayCamera::SetSize(float value) {
  engine::Camera* view = camera.Get();
  if (!view) return;
  const float size = Mathf::Clamp(value, sizeRange.x, sizeRange.y);
  view->SetOrthographicSize(size);
  const float focus = FocusDistance();
  const float aspect = view->aspect();
  // The factor is twice the radians-to-degrees ratio, since the arctangent gives half the view
  // angle. Size 10 at focus 50 gives about 22.6 degrees, and an aspect of 0.5 doubles that to
  // about 45.2.
  if (focus > 0.0f && aspect > 0.0f)
    view->SetFieldOfView(Mathf::Atan(size / focus) * 114.59156f / aspect);
}

void GameplayCamera::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  SetRotation(rotation + rotationSpeed * dt);
  // Below this threshold the pivot rests, so a decaying speed does not keep raising height events.
  if (Mathf::Abs(verticalSpeed) > 0.1f)
    SetVerticalPosition(VerticalPosition() + verticalSpeed * dt);
  // The target takes the sign of the current speed, so a push against the idle spin leaves the rig
  // idling in the new direction. With an idle spin of 5, a speed of 60 uses the down time and a
  // speed of 2 the up time.
  const float target = Mathf::Sign(rotationSpeed) * stationaryRotationSpeed;
  const float smoothTime = Mathf::Abs(rotationSpeed) > stationaryRotationSpeed
                               ? movementSpeedDownDampTime
                               : movementSpeedUpDampTime;
  rotationSpeed = Mathf::SmoothDamp(rotationSpeed, target, rotationSpeedDampSpeed, smoothTime,
                                    Mathf::Infinity, dt);
  // A long frame stops the vertical motion instead of reversing it.
  verticalSpeed *= std::max(0.0f, 1.0f - dt * Mathf::PI / movementSpeedDownDampTime);
  // Placed after the pivot has turned and moved, so the camera uses this frame's pose.
  PlaceCamera();
  // Setting the size to itself reapplies the clamp and refreshes the field of view for the current
  // aspect and clip planes.
  SetSize(Size());
}

void GameplayCamera::PlaceCamera() {
  engine::Camera* view = camera.Get();
  if (!view) return;
  engine::Transform& pivot = transform();
  engine::Transform& eye = view->transform();
  const float f = FocusDistance();
  const float pitch = eye.eulerAngles().x * Mathf::Deg2Rad;
  // Backs the camera off by the focus distance along its pitch: at distance 50 and 30 degrees this
  // is (0, 25, -43.3) in pivot space.
  const engine::Vector3 base(0.0f, f * Mathf::Sin(pitch), -f * Mathf::Cos(pitch));
  // The point of the camera's plane under the viewport centre, taken back to the camera.
  const engine::Vector3 under =
      view->ViewportToWorldPoint({viewportCenter.x, viewportCenter.y, f}) - eye.forward() * f;
  // With the viewport centre at (0.5, 0.5) the two points coincide and the correction is zero. The
  // result replaces the local position, so corrections do not build up over frames.
  const engine::Vector3 correction = pivot.InverseTransformDirection(eye.position() - under);
  eye.localPosition = base + correction;
}

void GameplayCamera::OnBuildingsSetChanged(const std::vector<Building*>& buildings) {
  constexpr float kMax = std::numeric_limits<float>::max();
  engine::Bounds all(engine::Vector3(0.0f, 0.0f, 0.0f), engine::Vector3(1.0f, 1.0f, 1.0f));
  // This box and the next start at opposite extremes of height, so the first real building
  // replaces both.
  engine::Bounds lowest(engine::Vector3(0.0f, kMax, 0.0f), engine::Vector3(1.0f, 1.0f, 1.0f));
  topBuildingBounds =
      engine::Bounds(engine::Vector3(0.0f, -kMax, 0.0f), engine::Vector3(1.0f, 1.0f, 1.0f));
  for (const Building* building : buildings) {
    if (!building) continue;
    const engine::Bounds& b = building->Bounds();
    all.Encapsulate(b);
    if (b.center.y < lowest.center.y) lowest = b;
    if (b.center.y > topBuildingBounds.center.y) topBuildingBounds = b;
  }
  transform().SetPosition({all.center.x, VerticalPosition(), all.center.z});
  // The margins scale with the end buildings: a lowest building 20 high lets the pivot go about
  // 7.6 below the combined bounds.
  verticalRange = {all.min().y - lowest.size().y * kGolden,
                   all.max().y + topBuildingBounds.size().y * kGolden};
  // Uses the top building's height, not the tower's, so stacking more floors does not by itself
  // widen the zoom or the clip range.
  const float m =
      engine::Vector3(all.size().x, topBuildingBounds.size().y, all.size().z).magnitude();
  if (engine::Camera* view = camera.Get()) {
    view->SetFarClipPlane(view->nearClipPlane() + m * 3.1415927f);
    engine::RenderSettings::SetFogStartDistance(view->farClipPlane() * 0.5f);
    engine::RenderSettings::SetFogEndDistance(view->farClipPlane());
  }
  // Taken from the old range before it is overwritten. A range of 1 to 10 has ratio 0.1, so m = 20
  // gives 0.9 to 9, and the zoom below starts at 8.19.
  const float ratio = sizeRange.y != 0.0f ? sizeRange.x / sizeRange.y : 0.0f;
  sizeRange = {m * 0.45f * ratio, m * 0.45f};
  SetSize(Mathf::Lerp(sizeRange.x, sizeRange.y, 0.9f));
  // Run again with the same value so that newly registered buildings get a focus listener too.
  SetFollowBuildingProgress(followBuildingProgress);
}

void GameplayCamera::SetFollowBuildingProgress(bool value) {
  followBuildingProgress = value;
  GameplayController* controller = gameplay.Get();
  if (!controller) return;
  for (Building* building : controller->Buildings()) {
    // The held listener is removed first in either case, so repeated calls do not leave a building
    // with two.
    if (auto held = focusListeners.find(building->id().Value()); held != focusListeners.end()) {
      building->OnFocus.RemoveListener(held->second);
      focusListeners.erase(held);
    }
    if (value)
      focusListeners[building->id().Value()] = building->OnFocus.AddListener(
          *this, [this](Buildable::PlacementType placement, engine::Vector3 position) {
            OnElementFocus(placement, position);
          });
  }
}

void GameplayCamera::OnElementFocus(Buildable::PlacementType /*placement*/,
                                    engine::Vector3 position) {
  LookAt(position, 1.0f, true);
}

void GameplayCamera::LookAt(const engine::Vector3& position, float force, bool useDepthCorrection) {
  const engine::Vector3 d = transform().position() - position;
  const float h = engine::Vector2(d.x, d.z).magnitude();
  // Close to the axis a small offset swings the heading widely, so such points cause no turn.
  if (h > 5.0f) {
    const float heading = Mathf::Atan2(d.x, d.z) * Mathf::Rad2Deg;
    // DeltaAngle picks the shorter way round. From rotation 0 to heading 90, with force 1 and
    // damping time 1, the speed is 90 degrees per second.
    SetRotationSpeed(Mathf::DeltaAngle(rotation, heading) * force / movementSpeedDownDampTime);
  }
  const engine::Camera* view = camera.Get();
  const float phi = view ? view->transform().localEulerAngles().x * Mathf::Deg2Rad : 0.0f;
  // The offset d runs from the point to the pivot, so -d.y is the climb. The correction adds for
  // the distance from the axis under a pitched view: h = 10, 30 degrees and a point 4 above the
  // pivot give 5 + 4 = 9.
  const float v = useDepthCorrection ? (h * Mathf::Sin(phi) - d.y) * force : -d.y * force;
  SetVerticalSpeed(v / movementSpeedDownDampTime);
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::GameplayCamera, "Gameplay.GameplayCamera")
