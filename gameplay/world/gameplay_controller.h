// GameplayController: the spine of the game scene. Its start routine brings the game up one
// step per frame while reporting a loading progress from 0 to 1: it waits for the balance,
// initialises the progress, loads the owned buildings' scenes newest first and stacks them into
// a tower, then initialises the other controllers (ControllerSteps). Afterwards it keeps the
// registry of loaded buildings, loads older building scenes when the camera reaches them and
// newly owned ones when they are owned, names the current building, and reloads the game scene
// when the progress switches to another copy of the game state.
//
// Building scenes are loaded additively, each once, however many routines ask for it. A scene
// that is missing, fails to load, or holds no building that registers within
// buildingSearchTimeout seconds is logged as an error and skipped for the life of the game
// scene: the tower stacks as if that building were not owned.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/progress/progress.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "foundation/events/typed_event.h"
#include "foundation/init/i_depend_on_init.h"
#include "foundation/init/i_init_indicator.h"
#include "foundation/metric_collection.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Gameplay {

class Building;

class GameplayController
    : public Tolvenex::Helpers::Singletons::SingletonBehaviour<GameplayController>,
      public Common::IInitIndicator,
      public Common::IDependOnInit<Data::Progress> {
  ENGINE_TYPE(GameplayController,
              Tolvenex::Helpers::Singletons::SingletonBehaviour<GameplayController>)
 public:
  using ProgressCallback = std::function<void(float)>;
  using FinishCallback = std::function<void()>;
  using BuildingList = std::vector<Building*>;
  using Names = std::vector<std::string>;

  /// Seconds of unscaled time a loaded building scene has to register its building.
  static constexpr float buildingSearchTimeout = 10.0f;

  /// Loading progress: 0 at the start, 1 at the end.
  Tolvenex::Helpers::Events::TypedEventFloat OnLoading;
  /// Raised on every set of the current building, also with the same building.
  Tolvenex::Helpers::Events::TypedEvent<Building*> OnCurrentBuildingChanged;
  /// Raised when a building is registered, with every registered building.
  Tolvenex::Helpers::Events::TypedEvent<const BuildingList&> OnBuildingsSetChanged;
  /// How many of the newest owned buildings the start-up and a newly owned building load.
  int32_t preloadedBuildingsCount = 10;
  /// The start routine ends no earlier than this many seconds after the game scene loaded.
  float minLoadingTimeDuration = 5.0f;

  template <class V>
  void Fields(V& v) {
    v("preloadedBuildingsCount", preloadedBuildingsCount);
    v("minLoadingTimeDuration", minLoadingTimeDuration);
  }

  GameplayController();

  bool Destroyable() const override { return true; }
  engine::Event& OnInitialized() override { return onInitialized; }
  void Start() override;

  /// The registered buildings, by name.
  BuildingList Buildings() const;
  /// The stored name; when empty, the first open building scene's, else the newest owned
  /// building's (the name found is stored).
  const std::string& CurrentBuildingName();
  /// Stores the name and raises OnCurrentBuildingChanged with CurrentBuilding.
  void SetCurrentBuildingName(std::string value);
  /// The registered building under CurrentBuildingName, or null.
  Building* CurrentBuilding();
  /// With a building: stores its name; with null: clears the name. Raises
  /// OnCurrentBuildingChanged either way.
  void SetCurrentBuilding(Building* value);
  Building* GetBuilding(std::string_view name) const;
  /// The registered building whose bottom is nearest to `altitude`; null when none is.
  Building* GetBuilding(float altitude) const;

  /// Loads the missing buildings of `ownedBuildings` (the progress's when none) newest first:
  /// the newest preloadedBuildingsCount, or with `untilBuilding` every one down to the one
  /// below it.
  engine::Routine LoadBuildingsRoutine(std::optional<Names> ownedBuildings,
                                       std::string untilBuilding, ProgressCallback progressCallback,
                                       FinishCallback finishCallback);
  /// Loads one building scene additively and waits until its building registers.
  engine::Routine LoadBuildingRoutine(std::string buildingName, ProgressCallback progressCallback);

  void OnOwnedBuildingsChanged(const Names& buildings);
  /// Registers the building and stacks it onto its registered owned neighbour.
  void OnBuildingInstanced(Building* building);
  void OnBuildingFocused(Building* focusedBuilding);

  /// max(0, k / (k + pi)): 1 -> 0.2415, 2 -> 0.3890, 3 -> 0.4885, 14 -> 0.8167.
  static float NormalizeStep(int32_t step);
  /// Approaches NormalizeStep(step) by a sixteenth of the gap.
  void IncProgress(float& progress, int32_t step);
  /// Jumps to NormalizeStep(*step), then moves the step on by one.
  void IncProgress(float& progress, int32_t* step);
  /// Between NormalizeStep(step - 1) and NormalizeStep(step) by `value` (clamped to 0..1).
  void SetProgress(float& progress, int32_t step, float value);

 private:
  /// One building scene being loaded, shared by every routine that asks for it.
  struct SceneLoad {
    bool done = false;
  };

  engine::Routine StartRoutine();
  void ReloadGameScene();
  /// The owned names without the buildings that were skipped.
  Names StackedBuildings() const;

  engine::Event onInitialized;
  std::map<std::string, engine::Ref<Building>, std::less<>> buildings;
  Common::MetricCollection<engine::Ref<Building>> altitudeBuildings;
  std::string currentBuildingName;
  std::map<std::string, std::shared_ptr<SceneLoad>, std::less<>> sceneLoads;
  std::set<std::string, std::less<>> skippedBuildings;
};

}  // namespace Gameplay
