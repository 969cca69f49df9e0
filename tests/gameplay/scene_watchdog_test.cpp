// How the game scene comes up: from the boot scene, or from a building scene opened by itself,
// whose watchdog loads the game scene around it.
#include "gameplay/world/scene_watchdog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/game_scene_loader.h"
#include "tests/gameplay/tower_content.h"

namespace gameplay_test {
namespace {

using engine::LogLevel;

// Puts three kinds of scene into one content tree: Boot, whose loader brings in Game, one ordinary
// building, and Solo, which carries a watchdog object naming Game.
class SceneWatchdogTest : public TowerContent {
 protected:
  SceneWatchdogTest() {
    AddBuildings(1);
    BuildingSpec solo;
    solo.name = "Solo";
    solo.extraObjects =
        R"({"name": "Watchdog", "components": [{"type": "Gameplay.SceneWatchdog", "scene": "Game"}]})";
    AddBuilding(solo);
    WriteScene("Boot", R"({"objects": [{"name": "Bootstrap",
                            "components": [{"type": "Gameplay.GameSceneLoader"}]}]})");
    // AddBuilding lists its own scenes, but Boot is written by hand and has to be listed here.
    // This must come before Finish, which writes the build list.
    scenes_.insert(scenes_.begin(), "Scenes/Boot");
    Finish();
    WriteSave({"B00"});
    // These tests load scenes directly instead of through StartGame, so the save setup that
    // StartGame would do happens here, after the save file exists.
    UseLocalSaves();
  }
  std::vector<std::string> Loaded() {
    std::vector<std::string> names;
    for (engine::Scene* scene : Engine().scenes().loadedScenes())
      names.push_back(scene->name());
    return names;
  }
};

TEST_F(SceneWatchdogTest, TheBootSceneGivesWayToTheGameScene) {
  ASSERT_TRUE(Engine().scenes().LoadScene("Boot"));
  StepFrames(2);
  EXPECT_THAT(Loaded(), ::testing::ElementsAre("Game"));
  // The save loads in real time on a worker thread, so this wait comes before the one that steps
  // game time.
  ASSERT_TRUE(
      PumpUntil([] { return Common::InitFramework::IsInitialized(*Data::Progress::Instance()); }));
  ASSERT_TRUE(RunUntilInitialized());
  EXPECT_THAT(Loaded(), ::testing::ElementsAre("Game", "B00"));
}

TEST_F(SceneWatchdogTest, ABuildingSceneOpenedByItselfLoadsTheGameSceneAndJoinsTheTower) {
  ASSERT_TRUE(Engine().scenes().LoadScene("Solo"));
  ASSERT_TRUE(PumpUntil([this] { return log_.Has(LogLevel::Info, "SceneWatchdog: loaded Game"); }));
  StepFrames(1);
  EXPECT_EQ(engine::GameObject::Find("/Watchdog"), nullptr);
  // The save owns just B00, so Solo can enter the owned list only by being adopted from its open
  // scene.
  ASSERT_TRUE(RunUntilInitialized());
  // The open building is owned now, the newest of the tower, with the older one under it.
  EXPECT_THAT(Owned(), ::testing::ElementsAre("B00", "Solo"));
  ASSERT_NE(BuildingNamed("Solo"), nullptr);
  ASSERT_NE(BuildingNamed("B00"), nullptr);
  EXPECT_EQ(Controller()->CurrentBuilding(), BuildingNamed("Solo"));
  // The top of B00 is exactly the bottom of Solo, which shows the open building was stacked rather
  // than left in place.
  EXPECT_EQ(BuildingNamed("B00")->Bounds().max().y, BuildingNamed("Solo")->Bounds().min().y);
  EXPECT_THAT(Loaded(), ::testing::ElementsAre("Solo", "Game", "B00"));
}

TEST_F(SceneWatchdogTest, WithTheGameSceneThereTheWatchdogOnlyRemovesItself) {
  Engine().scenes().LoadScene("Game");
  Engine().scenes().LoadSceneAsync("Solo", engine::LoadSceneMode::Additive);
  ASSERT_TRUE(PumpUntil([this] { return Engine().scenes().GetSceneByName("Solo") != nullptr; }));
  StepFrames(3);
  EXPECT_EQ(engine::GameObject::Find("/Watchdog"), nullptr);
  // The part leaves out the scene name, so a logged load of any scene would fail the check.
  EXPECT_FALSE(log_.HasPart(LogLevel::Info, "SceneWatchdog: loaded"));
  // Counting Game alone keeps the check independent of which buildings have loaded by now.
  int games = 0;
  for (const std::string& name : Loaded())
    games += name == "Game";
  EXPECT_EQ(games, 1);
}

}  // namespace
}  // namespace gameplay_test
