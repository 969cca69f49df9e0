#include "gameplay/world/obscure_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "gameplay/world/gameplay_camera.h"
#include "tests/gameplay/test_piece.h"
#include "tests/gameplay/tower_content.h"

namespace gameplay_test {
namespace {

using Gameplay::Building;
using Gameplay::GameplayCamera;
using Gameplay::ObscureController;

/// Two stacked buildings: "Low" (older) under "Top" (newest, focused at start). Top has an
/// exterior piece on each side 8 units out, one near the axis and an interior one; all Stone
/// but the near one, which is Wood.
class ObscureTest : public TowerContent {
 protected:
  ObscureTest() {
    gameObjects.push_back(kCameraRig);
    gameObjects.push_back(R"({"name": "ObscureController",
                              "components": [{"type": "Gameplay.ObscureController"}]})");
    BuildingSpec low;
    low.name = "Low";
    low.sequences = {{{"Stone", 1, true, engine::Vector3(0, 5, -8)}, {"Stone", 1, false}}};
    AddBuilding(low);
    BuildingSpec top;
    top.name = "Top";
    top.sequences = {{{"Stone", 1, true, engine::Vector3(0, 5, 8)},
                      {"Stone", 1, true, engine::Vector3(0, 5, -8)},
                      {"Stone", 1, true, engine::Vector3(8, 5, 0)},
                      {"Stone", 1, true, engine::Vector3(-8, 5, 0)},
                      {"Stone", 1, false, engine::Vector3(0, 5, -8)}},
                     {{"Wood", 1, true, engine::Vector3(2, 5, -2)}}};
    AddBuilding(top);
    Finish();
    WriteSave({"Low", "Top"});
  }

  void Start(bool lookThrough) {
    engine::Storage::Prefs().SetInt("ObscureController::LookThrough", lookThrough ? 1 : 0);
    StartGame();
    ASSERT_TRUE(RunUntilInitialized());
    rig_ = GameplayCamera::Instance();
    rig_->SetRotation(10.0f);  // the camera looks from the -z side, the far quadrant at +45
    StepFrames(5);
  }
  std::vector<bool> Shown(const std::string& building) {
    std::vector<bool> shown;
    for (TestPiece* piece :
         BuildingNamed(building)->gameObject().GetComponentsInChildren<TestPiece>())
      shown.push_back(piece->Visible());
    return shown;
  }
  void HideAll() {
    for (const char* name : {"Low", "Top"})
      for (TestPiece* piece :
           BuildingNamed(name)->gameObject().GetComponentsInChildren<TestPiece>())
        piece->SetVisible(false);
  }
  bool AnyShown() {
    for (const char* name : {"Low", "Top"})
      for (bool shown : Shown(name))
        if (shown) return true;
    return false;
  }

  GameplayCamera* rig_ = nullptr;
};

TEST_F(ObscureTest, WithTheModeOffEverythingIsShownAndOnlyRealChangesTriggerAPass) {
  Start(false);
  EXPECT_THAT(Shown("Top"), ::testing::Each(true));
  EXPECT_THAT(Shown("Low"), ::testing::Each(true));
  HideAll();
  rig_->SetRotation(40.0f);  // the same quadrant
  StepFrames(5);
  EXPECT_FALSE(AnyShown());
  rig_->SetVerticalPosition(rig_->VerticalPosition() - 0.9f);
  StepFrames(5);
  EXPECT_FALSE(AnyShown());
  rig_->SetRotation(100.0f);  // the next quadrant
  StepFrames(5);
  EXPECT_THAT(Shown("Top"), ::testing::Each(true));
  HideAll();
  rig_->SetVerticalPosition(rig_->VerticalPosition() - 1.0f);
  StepFrames(5);
  EXPECT_THAT(Shown("Top"), ::testing::Each(true));
  EXPECT_THAT(Shown("Low"), ::testing::Each(true));
}

TEST_F(ObscureTest, LookThroughHidesTheCameraSideOfTheFocusedBuildingAndEverythingAbove) {
  Start(true);
  ASSERT_EQ(rig_->FocusedBuilding(), BuildingNamed("Top"));
  // Far side +z shown, camera side -z hidden, +x shown, -x hidden, interior shown, near the
  // axis shown.
  EXPECT_THAT(Shown("Top"), ::testing::ElementsAre(true, false, true, false, true, true));
  EXPECT_THAT(Shown("Low"), ::testing::Each(true));
  // Focused on the lower building, the one above is hidden whole.
  rig_->SetVerticalPosition(BuildingNamed("Low")->Bounds().min().y);
  ASSERT_EQ(rig_->FocusedBuilding(), BuildingNamed("Low"));
  StepFrames(5);
  EXPECT_THAT(Shown("Top"), ::testing::Each(false));
  EXPECT_THAT(Shown("Low"), ::testing::ElementsAre(false, true));
}

TEST_F(ObscureTest, HoldingAnElementShowsOnlyItsPiecesWhateverTheMode) {
  Start(true);
  Data::Element* wood = ElementNamed("Wood");
  BuildingNamed("Top")->SetFocused(wood, true);
  StepFrames(5);
  EXPECT_THAT(Shown("Top"), ::testing::ElementsAre(false, false, false, false, false, true));
  // Switching the mode clears what is held, and the mode's own rule applies again.
  ObscureController::Instance()->SetLookThrough(false);
  EXPECT_TRUE(BuildingNamed("Top")->FocusedElements().empty());
  StepFrames(5);
  EXPECT_THAT(Shown("Top"), ::testing::Each(true));
  EXPECT_FALSE(ObscureController::LookThrough());
}

}  // namespace
}  // namespace gameplay_test
