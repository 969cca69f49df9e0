// ObscureController: decides which pieces of the tower are shown. While the player holds an
// element's buy button only that element's pieces of the building are shown; in look-through
// mode (a stored preference) the focused building's exterior pieces on the camera's side are
// hidden and the buildings above it too; otherwise everything is shown. It re-evaluates only
// when the pivot's height (by 1 or more), the camera's quadrant, the mode or the number of held
// elements changes, and then walks the buildings one per frame.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "foundation/events/typed_event.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Gameplay {

class Buildable;
class Building;
class GameplayCamera;
class GameplayController;

class ObscureController
    : public Tolvenex::Helpers::Singletons::SingletonBehaviour<ObscureController> {
  ENGINE_TYPE(ObscureController,
              Tolvenex::Helpers::Singletons::SingletonBehaviour<ObscureController>)
 public:
  static constexpr std::string_view keyLookThrough = "ObscureController::LookThrough";

  Tolvenex::Helpers::Events::TypedEventBool OnLookThroughChanged;

  bool Destroyable() const override { return true; }

  /// The stored mode; absent counts as off.
  static bool LookThrough();
  /// Stores the mode and raises OnLookThroughChanged.
  void SetLookThrough(bool value);

  void Init(GameplayController* gameplay, GameplayCamera* camera);
  void OnBuildingsChanged(const std::vector<Building*>& buildings);
  void OnBuildingFocused(Building* building);

 private:
  engine::Routine EvaluationRoutine();
  /// Shows or hides the pieces of one building by the rules above.
  void Evaluate(Building& building, const std::vector<engine::Ref<Buildable>>& pieces, bool mode,
                float side);

  /// The pieces of each known building, collected when it is first reported.
  std::vector<std::pair<engine::Ref<Building>, std::vector<engine::Ref<Buildable>>>> buildables;
  engine::Ref<Building> focusedBuilding;
  engine::Ref<GameplayCamera> camera;
};

}  // namespace Gameplay
