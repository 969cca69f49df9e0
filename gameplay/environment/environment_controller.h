// EnvironmentController: blends the sky and ground colours toward those of the building the
// camera focuses (or the default environment) over transitionDuration, applying them to the
// sky material ("_Color1" ground, "_Color2" sky) and the fog. A new focus interrupts a running
// blend and starts from the colours reached. A building without a definition uses the default
// environment (logged once per building). Scene-bound.
#pragma once

#include <set>
#include <string>

#include "data/content/environment_info.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/material.h"
#include "foundation/events/typed_event.h"
#include "foundation/init/i_init_indicator.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Gameplay {

class Building;
class GameplayCamera;

class EnvironmentController
    : public Tolvenex::Helpers::Singletons::SingletonBehaviour<EnvironmentController>,
      public Common::IInitIndicator {
  ENGINE_TYPE(EnvironmentController,
              Tolvenex::Helpers::Singletons::SingletonBehaviour<EnvironmentController>)
 public:
  Common::EnvironmentInfo defaultEnvironment;
  engine::Ref<engine::Material> skyboxMaterial;
  float transitionDuration = 0.25f;
  Tolvenex::Helpers::Events::TypedEvent<const Common::EnvironmentInfo&> OnEnvironmentChanged;

  template <class V>
  void Fields(V& v) {
    v("defaultEnvironment", defaultEnvironment);
    v("skyboxMaterial", skyboxMaterial);
    v("transitionDuration", transitionDuration);
  }

  bool Destroyable() const override { return true; }
  engine::Event& OnInitialized() override { return onInitialized_; }

  /// The ground and sky colours on `skyboxMaterial` (when given) and the fog's colour.
  static void Apply(const Common::EnvironmentInfo& environment, engine::Material* skyboxMaterial);

  /// Starts from the default environment and follows the camera's focus.
  void Init(GameplayCamera* camera);
  void ApplyEnvironment();
  void OnBuildingFocused(Building* building);
  /// Marks the building as showing the default environment (or its own) and blends again.
  void SetDefault(Building* building, bool isDefault);
  Common::EnvironmentInfo Environment() const { return environment_; }
  /// Whether the building is marked to show the default environment.
  bool UsesDefault(const Building* building) const;

 private:
  engine::Routine TransitionRoutine(Common::EnvironmentInfo target);
  Common::EnvironmentInfo TargetOf(Building* building);

  engine::Event onInitialized_;
  Common::EnvironmentInfo environment_;
  std::set<uint64_t> defaultEnvironmentBuildings_;  ///< Building ids.
  std::set<std::string> reportedUndefined_;
  engine::Coroutine changingBackgroundRoutine_;
};

}  // namespace Gameplay
