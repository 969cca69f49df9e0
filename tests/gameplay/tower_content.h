// TowerContent: the engine on a content tree of its own: a game scene with the gameplay
// controller and any number of building scenes made of test pieces of the elements Stone and
// Wood, each building H units high, 4 wide and 4 deep, its bounds centred above its origin. The
// progress saves into a temporary data directory with the local slot files only.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/progress/progress.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace gameplay_test {

struct PieceSpec {
  PieceSpec(std::string element_ = {}, int stepsCount_ = 1, bool exterior_ = false,
            std::optional<engine::Vector3> center_ = std::nullopt)
      : element(std::move(element_)),
        stepsCount(stepsCount_),
        exterior(exterior_),
        center(center_) {}

  std::string element;  ///< "Stone", "Wood" or "" for none
  int stepsCount = 1;
  bool exterior = false;
  /// The centre of the piece's bounds relative to the building's origin; by default pieces
  /// stand side by side along x at mid height.
  std::optional<engine::Vector3> center;
};

struct BuildingSpec {
  std::string name;
  float height = 10.0f;
  /// Sequences of the build order, each of one element's pieces in order.
  std::vector<std::vector<PieceSpec>> sequences = {{{"Stone", 10}}};
  bool withBuilding = true;  ///< False: the scene holds no building at all.
  bool defined = true;       ///< False: left out of the building definitions.
  /// Further root objects of the scene (JSON objects, comma-separated).
  std::string extraObjects;
  /// The definition's elements when they differ from the scene's.
  std::optional<std::vector<std::vector<PieceSpec>>> definition;
};

/// The game scene's camera rig: a pivot with an orthographic camera pitched 30 degrees down.
inline constexpr const char* kCameraRig = R"({"name": "Rig", "components": [
    {"type": "Gameplay.GameplayCamera", "camera": {"ref": "Camera"}}],
  "children": [{"name": "Camera",
    "transform": {"localRotation": {"x": 0.25881904, "y": 0, "z": 0, "w": 0.9659258}},
    "components": [{"type": "Engine.Camera", "orthographic": true, "nearClipPlane": 1,
                    "farClipPlane": 100}]}]})";

class TowerContent : public testing_support::EngineFixture {
 protected:
  TowerContent();

  /// The game scene's extra content: the controller's fields and further root objects.
  std::string gameControllerFields = R"("minLoadingTimeDuration": 5)";
  std::vector<std::string> gameObjects;

  void AddBuilding(const BuildingSpec& spec);
  /// `count` buildings "B00", "B01", ... each 10 high.
  void AddBuildings(int count);
  /// Writes the content and starts the engine on it, the data directory set.
  void Finish();
  /// A saved global slot owning `owned`; `steps` Stone steps saved on the newest.
  void WriteSave(const std::vector<std::string>& owned, int stoneSteps = 0);
  /// The progress saves into the data directory's slot files only (no game server).
  void UseLocalSaves();
  /// Single-loads the game scene and steps frames without time until the saved progress is
  /// loaded (on a worker thread, in real time): the controller is then loading buildings.
  Gameplay::GameplayController* StartGame();
  /// Steps until the controller reports its start-up done.
  bool RunUntilInitialized(double limitSeconds = 30.0);

  void WriteResource(const std::string& path, const std::string& json);
  void WriteScene(const std::string& path, const std::string& json);
  Data::Element* ElementNamed(const std::string& name);
  Gameplay::GameplayController* Controller();
  Gameplay::Building* BuildingNamed(const std::string& name);
  /// Owned names in order, newest last.
  const std::vector<std::string>& Owned();

  testing_support::TempDir content_;
  testing_support::TempDir data_;
  std::vector<std::string> scenes_;
  std::vector<BuildingSpec> buildings_;
};

}  // namespace gameplay_test
