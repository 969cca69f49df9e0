// The game as a player starts it: the boot scene, the game scene and the default content,
// against the local services in-process, on a fresh data directory; then a restart on the same
// data directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "foundation/init/init_framework.h"
#include "gameplay/pieces/buildable.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/file_text.h"

namespace gameplay_test {
namespace {

using engine::LogLevel;
using Gameplay::Building;
using Gameplay::GameplayController;

class GameScene : public GameOnServices {
 protected:
  GameScene() : GameOnServices(10, Clock::System) {}

  /// Boots the game and runs it until the start-up is over.
  bool Boot() {
    return GameOnServices::Boot([this] {
      auto* controller = Engine().scenes().FindObjectOfType<GameplayController>();
      return controller && Common::InitFramework::IsInitialized(*controller);
    });
  }

  Building* Current() {
    auto* controller = Engine().scenes().FindObjectOfType<GameplayController>();
    return controller ? controller->CurrentBuilding() : nullptr;
  }
  static int PieceSteps(Building& building) {
    int steps = 0;
    for (auto* piece : building.gameObject().GetComponentsInChildren<Gameplay::Buildable>(true))
      steps += piece->Step();
    return steps;
  }
};

TEST_F(GameScene, AFreshStartShowsTheFirstBuildingAndARestartShowsTheStepsAddedToIt) {
  ASSERT_TRUE(Boot());
  for (const char* line :
       {"Waiting for Balance...", "Initializing Progress", "Loading buildings",
        "Loading scene Cottage...", "Searching for Building", "Initializing GameplayCamera",
        "Initializing ObscureController", "Initializing SyncTime"})
    EXPECT_TRUE(log_.Has(LogLevel::Info, line)) << line;
  Building* cottage = Current();
  ASSERT_NE(cottage, nullptr);
  EXPECT_EQ(cottage->name(), "Cottage");
  EXPECT_EQ(cottage->Step(), 0);
  EXPECT_EQ(cottage->StepsCount(), 90);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);

  EXPECT_EQ(cottage->AddSteps(50, true, true), 50);
  EXPECT_EQ(Data::Progress::Instance()->GetBuildingStep("Cottage"), 50);
  // The pieces show their steps over the next frames.
  ASSERT_TRUE(Pump([&] { return PieceSteps(*cottage) == 50; }));
  // The slot is written on a worker within a save period.
  EXPECT_TRUE(Pump([&] {
    return testing_support::ReadFileText(data_ / "Cottage.slot").find("step") != std::string::npos;
  }));
  Engine().Quit();

  ASSERT_TRUE(Boot());
  cottage = Current();
  ASSERT_NE(cottage, nullptr);
  EXPECT_EQ(cottage->Step(), 50);
  EXPECT_EQ(PieceSteps(*cottage), 50);
}

}  // namespace
}  // namespace gameplay_test
