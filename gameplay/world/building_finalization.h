// BuildingFinalization: the celebration of a complete building, an animated object at the
// middle of the building's base. Its clip animates two values that drive the camera rig: the
// height along the building (0 bottom, 1 top, beyond extrapolates) and the spin. It is removed
// as soon as the player owns another building.
#pragma once

#include <string>

#include "data/progress/progress.h"
#include "engine/core/type_registration.h"
#include "engine/math/bounds.h"
#include "foundation/init/i_depend_on_init.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Gameplay {

class Building;

class BuildingFinalization
    : public Tolvenex::Helpers::Singletons::SingletonBehaviour<BuildingFinalization>,
      public Common::IDependOnInit<Data::Progress> {
  ENGINE_TYPE(BuildingFinalization,
              Tolvenex::Helpers::Singletons::SingletonBehaviour<BuildingFinalization>)
 public:
  /// Animated: the camera's height along the building.
  float cameraAltitudeNormalized = 0.0f;
  /// Animated: the camera's spin, degrees per second.
  float cameraRotationSpeed = 0.0f;

  template <class V>
  void Fields(V& v) {
    v("cameraAltitudeNormalized", cameraAltitudeNormalized);
    v("cameraRotationSpeed", cameraRotationSpeed);
  }

  bool Destroyable() const override { return true; }
  void Awake() override;

  const engine::Bounds& Bounds() const { return bounds; }
  /// Takes the building's bounds and moves to the middle of its base.
  void Init(Building* building);
  void OnProgress(Data::Progress* progress);
  /// Runs each time the animation has applied the animated values: steers the camera.
  void OnDidApplyAnimationProperties();

  static void Describe(engine::TypeBuilder<BuildingFinalization>& t) {
    t.Method("OnDidApplyAnimationProperties", &BuildingFinalization::OnDidApplyAnimationProperties);
  }

 private:
  engine::Bounds bounds;
};

}  // namespace Gameplay
