// GameplayCamera: the camera rig around the tower. Its own transform is a pivot on the tower's
// axis that turns about the vertical (`Rotation`) and slides up and down (`VerticalPosition`);
// the camera is its child, placed after every frame's updates at FocusDistance from the pivot
// and looking down at it, so that the pivot shows at `viewportCenter`. The rig moves by speeds
// that gestures, the finale and LookAt set: it integrates and damps them each frame, and the
// rotation settles at the stationary spin. The building nearest the pivot's height is the
// focused building. Disabled from creation until Init.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object_id.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/camera.h"
#include "engine/math/bounds.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "foundation/events/typed_event.h"
#include "foundation/singletons/singleton_behaviour.h"
#include "gameplay/pieces/buildable.h"

namespace Gameplay {

class Building;
class GameplayController;

class GameplayCamera : public Tolvenex::Helpers::Singletons::SingletonBehaviour<GameplayCamera> {
  ENGINE_TYPE(GameplayCamera, Tolvenex::Helpers::Singletons::SingletonBehaviour<GameplayCamera>)
 public:
  static constexpr float RotationSpeedMax = 360.0f;

  engine::Ref<engine::Camera> camera;
  Tolvenex::Helpers::Events::TypedEventFloat OnVerticalPositionChanged;
  /// Allowed pivot heights (local y), recomputed from the tower.
  engine::Vector2 verticalRange{-1.0f, 1.0f};
  float maxVerticalSpeed = 150.0f;
  /// Allowed zoom sizes, recomputed from the tower (their ratio is kept).
  engine::Vector2 sizeRange{1.0f, 10.0f};
  /// The idle spin, degrees per second.
  float stationaryRotationSpeed = 0.0f;
  /// Smoothing time while the rotation speed rises to the idle spin.
  float movementSpeedUpDampTime = 1.0f;
  /// Smoothing time while it falls to the idle spin; also the decay time of the vertical speed
  /// and the divisor of LookAt.
  float movementSpeedDownDampTime = 1.0f;
  /// Viewport point (0..1) at which the pivot is shown.
  engine::Vector2 viewportCenter{0.5f, 0.5f};
  bool followBuildingProgress = true;
  Tolvenex::Helpers::Events::TypedEvent<Building*> OnBuildingFocused;

  template <class V>
  void Fields(V& v) {
    v("camera", camera);
    v("verticalRange", verticalRange);
    v("maxVerticalSpeed", maxVerticalSpeed);
    v("sizeRange", sizeRange);
    v("stationaryRotationSpeed", stationaryRotationSpeed);
    v("movementSpeedUpDampTime", movementSpeedUpDampTime);
    v("movementSpeedDownDampTime", movementSpeedDownDampTime);
    v("viewportCenter", viewportCenter);
    v("followBuildingProgress", followBuildingProgress);
  }

  bool Destroyable() const override { return true; }
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

  engine::Camera* Camera() const { return camera.Get(); }
  const engine::Vector2& VerticalRange() const { return verticalRange; }
  const engine::Vector2& SizeRange() const { return sizeRange; }
  void SetSizeRange(const engine::Vector2& value) { sizeRange = value; }
  const engine::Vector2& ViewportCenter() const { return viewportCenter; }
  void SetViewportCenter(const engine::Vector2& value) { viewportCenter = value; }
  const engine::Bounds& TopBuildingBounds() const { return topBuildingBounds; }
  void SetTopBuildingBounds(const engine::Bounds& value) { topBuildingBounds = value; }
  Building* FocusedBuilding() const { return focusedBuilding.Get(); }
  /// Raises OnBuildingFocused when the building differs.
  void SetFocusedBuilding(Building* value);
  /// Halfway between the camera's clip planes.
  float FocusDistance() const;

  /// The pivot's local height.
  float VerticalPosition() const;
  /// Clamped to the vertical range; refocuses and raises OnVerticalPositionChanged.
  void SetVerticalPosition(float value);
  float VerticalSpeed() const { return verticalSpeed; }
  void SetVerticalSpeed(float value);
  float Rotation() const { return rotation; }
  /// Wrapped into [-180, 180) and applied to the pivot.
  void SetRotation(float value);
  float RotationSpeed() const { return rotationSpeed; }
  /// Clamped to +-RotationSpeedMax; resets the smoothing.
  void SetRotationSpeed(float value);
  /// The camera's orthographic size.
  float Size() const;
  /// Clamped to the size range; the field of view follows.
  void SetSize(float value);
  bool FollowBuildingProgress() const { return followBuildingProgress; }
  /// Follows (or stops following) the pieces that take steps in every registered building.
  void SetFollowBuildingProgress(bool value);

  void Init(GameplayController* controller);
  void OnBuildingsSetChanged(const std::vector<Building*>& buildings);
  void OnElementFocus(Buildable::PlacementType placement, engine::Vector3 position);
  /// Turns toward the point (unless it is within 5 units of the axis) and slides to its height.
  void LookAt(const engine::Vector3& position, float force, bool useDepthCorrection);

 private:
  void PlaceCamera();

  float verticalSpeed = 0.0f;
  float rotation = 0.0f;
  float rotationSpeed = 0.0f;
  float rotationSpeedDampSpeed = 0.0f;
  engine::Ref<Building> focusedBuilding;
  engine::Bounds topBuildingBounds;
  engine::Ref<GameplayController> gameplay;
  /// Building id (its value) -> its focus listener.
  std::map<uint64_t, engine::ListenerToken> focusListeners;
};

}  // namespace Gameplay
