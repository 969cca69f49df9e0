/*
 * Checks the gameplay camera in two settings: on a bare rig with hand-made bounds, where the
 * expected values can be worked out on paper, and in a started game with saved buildings. On the
 * bare rig, OnBuildingsSetChanged derives the ranges, clip planes, fog and zoom from the bounds it
 * is given. The camera begins disabled, so the bare tests that need motion enable it themselves.
 */
#include "gameplay/world/gameplay_camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_settings.h"
#include "engine/math/quaternion.h"
#include "gameplay/world/building.h"
#include "tests/gameplay/tower_content.h"
#include "tests/support/engine_fixture.h"

namespace gameplay_test {
namespace {

using Gameplay::Building;
using Gameplay::GameplayCamera;

/// A rig on its own: the pivot with the camera child pitched 30 degrees down.
class GameplayCameraTest : public testing_support::EngineFixture {
 protected:
  GameplayCameraTest() {
    MainScene();
    engine::GameObject& rig = engine::GameObject::Create("Rig");
    engine::GameObject& eye = engine::GameObject::Create("Camera", &rig.transform());
    view_ = eye.AddComponent<engine::Camera>();
    view_->SetOrthographic(true);
    view_->SetNearClipPlane(1.0f);
    view_->SetFarClipPlane(50.0f);
    view_->SetAspect(0.5f);
    eye.transform().localRotation = engine::Quaternion::Euler(30.0f, 0.0f, 0.0f);
    camera_ = rig.AddComponent<GameplayCamera>();
    camera_->camera = engine::Ref<engine::Camera>(view_);
  }

  /// A building (not started) with the given bounds.
  Building* MakeBuilding(engine::Vector3 center, engine::Vector3 size) {
    engine::GameObject& object = engine::GameObject::Create("Building");
    object.SetActive(false);
    Building* building = object.AddComponent<Building>();
    building->bounds = engine::Bounds(center, size);
    return building;
  }

  engine::Camera* view_ = nullptr;
  GameplayCamera* camera_ = nullptr;
};

TEST_F(GameplayCameraTest, IsDisabledUntilInitAndDisablingStopsItsSpeeds) {
  EXPECT_FALSE(camera_->enabled());
  camera_->SetEnabled(true);
  camera_->SetRotationSpeed(30.0f);
  camera_->SetVerticalSpeed(4.0f);
  camera_->SetEnabled(false);
  EXPECT_EQ(camera_->RotationSpeed(), 0.0f);
  EXPECT_EQ(camera_->VerticalSpeed(), 0.0f);
}

TEST_F(GameplayCameraTest, OneBuildingGivesTheRangesClipPlanesFogAndZoom) {
  camera_->OnBuildingsSetChanged({MakeBuilding({0, 0, 0}, {6, 10, 6})});
  // The range reaches past the building by 0.381966 of its height: 5 + 10 * 0.381966 = 8.81966.
  EXPECT_NEAR(camera_->VerticalRange().x, -8.81966f, 1e-4f);
  EXPECT_NEAR(camera_->VerticalRange().y, 8.81966f, 1e-4f);
  // 172 is 36 + 100 + 36, so m is the diagonal of the bounds. The other numbers scale with it:
  // 41.2016 is 3.14159 m, 5.90169 is 0.45 m and 0.59017 a tenth of that. The size starts 90 % of
  // the way up its range: 0.59017 + 0.9 * 5.31152 = 5.37054.
  const float m = std::sqrt(172.0f);
  EXPECT_NEAR(m, 13.1149f, 1e-4f);
  EXPECT_NEAR(view_->farClipPlane() - view_->nearClipPlane(), 41.2016f, 1e-3f);
  EXPECT_NEAR(engine::RenderSettings::fogStartDistance(), view_->farClipPlane() * 0.5f, 1e-4f);
  EXPECT_NEAR(engine::RenderSettings::fogEndDistance(), view_->farClipPlane(), 1e-4f);
  EXPECT_NEAR(camera_->SizeRange().x, 0.59017f, 1e-4f);
  EXPECT_NEAR(camera_->SizeRange().y, 5.90169f, 1e-4f);
  EXPECT_NEAR(camera_->Size(), 5.37054f, 1e-4f);
  // The field of view follows the size through the focus distance and the aspect.
  const float focus = (view_->nearClipPlane() + view_->farClipPlane()) / 2;
  EXPECT_NEAR(camera_->FocusDistance(), focus, 1e-5f);
  // 114.59156 is 2 * 180 / pi: the half angle in radians is doubled and turned into degrees, then
  // divided by the aspect of 0.5.
  EXPECT_NEAR(view_->fieldOfView(), std::atan(5.37054f / focus) * 114.59156f / 0.5f, 1e-3f);
}

// The unit box reaches down to -0.5 and the building, 4 high around y = 10, up to 12. The margin
// is taken from the building's height of 4, not from the union's 12.5, which gives a range of
// about -2.028 to 13.528.
TEST_F(GameplayCameraTest, TheUnionAlwaysHoldsTheUnitBoxAtTheOrigin) {
  Building* high = MakeBuilding({0, 10, 0}, {4, 4, 4});
  camera_->OnBuildingsSetChanged({high});
  EXPECT_NEAR(camera_->VerticalRange().x, -0.5f - 4 * 0.381966f, 1e-4f);
  EXPECT_NEAR(camera_->VerticalRange().y, 12.0f + 4 * 0.381966f, 1e-4f);
  EXPECT_EQ(camera_->TopBuildingBounds().center, high->Bounds().center);
}

// Angles are stored in [-180, 180): 190 - 360 = -170, and 180 itself becomes -180.
TEST_F(GameplayCameraTest, RotationWrapsAndSpeedsAreClamped) {
  const std::vector<std::pair<float, float>> wraps = {{190, -170}, {-180, -180}, {180, -180},
                                                      {540, -180}, {-190, 170},  {0, 0}};
  for (const auto& [given, stored] : wraps) {
    camera_->SetRotation(given);
    EXPECT_FLOAT_EQ(camera_->Rotation(), stored) << given;
  }
  camera_->SetRotationSpeed(500.0f);
  EXPECT_EQ(camera_->RotationSpeed(), 360.0f);
  camera_->SetRotationSpeed(-500.0f);
  EXPECT_EQ(camera_->RotationSpeed(), -360.0f);
  camera_->SetVerticalSpeed(-200.0f);
  EXPECT_EQ(camera_->VerticalSpeed(), -150.0f);
}

TEST_F(GameplayCameraTest, SlowVerticalSpeedsDoNotMoveThePivotAndLongFramesNeverReverseIt) {
  camera_->OnBuildingsSetChanged({MakeBuilding({0, 0, 0}, {6, 10, 6})});
  camera_->SetEnabled(true);
  // Too slow to move the pivot, yet the speed still decays.
  camera_->SetVerticalSpeed(0.1f);
  StepFrames(3);
  EXPECT_EQ(camera_->VerticalPosition(), 0.0f);
  EXPECT_LT(camera_->VerticalSpeed(), 0.1f);
  camera_->SetVerticalSpeed(10.0f);
  StepFrames(1);
  EXPECT_GT(camera_->VerticalPosition(), 0.0f);
  // A frame of a third of a second would turn the decay factor negative.
  camera_->SetVerticalSpeed(10.0f);
  // At one second the factor would be 1 - 3 = -2 and turn a speed of 10 into -20; the test expects
  // it to stop at 0.
  StepFrames(1, 1.0);
  EXPECT_EQ(camera_->VerticalSpeed(), 0.0f);
}

TEST_F(GameplayCameraTest, WithoutInputTheRotationSettlesAtTheStationarySpinOfItsSign) {
  camera_->stationaryRotationSpeed = 6.0f;
  camera_->SetEnabled(true);
  // A start of 0 counts as positive and settles at 6. The speed approaches its target gradually,
  // hence the 12 s and the tolerance.
  for (float start : {90.0f, 0.0f, -90.0f}) {
    camera_->SetRotationSpeed(start);
    RunFor(12.0);
    EXPECT_NEAR(camera_->RotationSpeed(), start < 0 ? -6.0f : 6.0f, 0.05f) << start;
  }
}

TEST_F(GameplayCameraTest, LookAtTurnsTowardFarPointsAndOnlyClimbsForNearOnes) {
  camera_->OnBuildingsSetChanged({MakeBuilding({0, 0, 0}, {6, 10, 6})});
  camera_->SetRotation(0.0f);
  // The climb speed is the height divided by the time given: 2 up in 1 s. Three units sideways
  // still count as near, so there is no turn.
  camera_->LookAt({3.0f, 2.0f, 0.0f}, 1.0f, false);
  EXPECT_EQ(camera_->RotationSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(camera_->VerticalSpeed(), 2.0f);
  // A point 10 to the right: d points left, so the rig turns to -90 degrees.
  camera_->LookAt({10.0f, 0.0f, 0.0f}, 1.0f, false);
  EXPECT_FLOAT_EQ(camera_->RotationSpeed(), -90.0f);
  // With depth correction the climb adds h sin(pitch).
  camera_->LookAt({10.0f, 0.0f, 0.0f}, 1.0f, true);
  // The point is level with the pivot, so the whole speed, 10 * sin(30 degrees) = 5, comes from
  // the correction.
  EXPECT_NEAR(camera_->VerticalSpeed(), 10.0f * std::sin(30.0f * 3.14159265f / 180.0f), 1e-4f);
}

TEST_F(GameplayCameraTest, ThePivotIsShownAtTheViewportCentre) {
  camera_->OnBuildingsSetChanged({MakeBuilding({0, 0, 0}, {6, 10, 6})});
  camera_->SetEnabled(true);
  // The second centre lies off the middle, which a camera that merely looks at the pivot would
  // fail. The depth check below places the pivot at the focus distance, midway between the clip
  // planes.
  for (const engine::Vector2 centre : {engine::Vector2(0.5f, 0.5f), engine::Vector2(0.5f, 0.35f)}) {
    camera_->SetViewportCenter(centre);
    StepFrames(2);
    const engine::Vector3 at = view_->WorldToViewportPoint(camera_->transform().position());
    EXPECT_NEAR(at.x, centre.x, 1e-4f);
    EXPECT_NEAR(at.y, centre.y, 1e-4f);
    EXPECT_NEAR(at.z, camera_->FocusDistance(), 1e-3f);
  }
}

/// The rig in the game scene, initialised by the start-up.
class GameplayCameraInGame : public TowerContent {
 protected:
  GameplayCameraInGame() { gameObjects.push_back(kCameraRig); }
  GameplayCamera* Rig() { return GameplayCamera::Instance(); }
};

TEST_F(GameplayCameraInGame, InitCentresTheCurrentBuildingAndFocusChangesOncePerBuilding) {
  AddBuildings(2);
  Finish();
  // B01, the last one saved, becomes the current building and sits at height 0, with B00 below it.
  WriteSave({"B00", "B01"});
  StartGame();
  ASSERT_TRUE(RunUntilInitialized());
  GameplayCamera* rig = Rig();
  ASSERT_NE(rig, nullptr);
  EXPECT_TRUE(rig->enabled());
  EXPECT_EQ(rig->VerticalPosition(), 0.0f);
  EXPECT_EQ(rig->FocusedBuilding(), BuildingNamed("B01"));
  std::vector<Building*> focused;
  // Added after the start-up, so the first focus on B01 isn't recorded. The loop sets 21 positions
  // but expects one event, since it fires on a change of building and not on a move.
  rig->OnBuildingFocused.AddListener([&](Building* b) { focused.push_back(b); });
  // From the newest's bottom (-5) down to the older's bottom (-15).
  for (float y = -5.0f; y >= -15.0f; y -= 0.5f)
    rig->SetVerticalPosition(y);
  EXPECT_THAT(focused, ::testing::ElementsAre(BuildingNamed("B00")));
}

TEST_F(GameplayCameraInGame, WithoutACurrentBuildingInitKeepsThePivotWhereItIs) {
  Finish();
  // The saved building isn't in the content, so there is no current one; the start-up must still
  // finish and enable the rig.
  WriteSave({"Nowhere"});
  StartGame();
  ASSERT_TRUE(RunUntilInitialized());
  GameplayCamera* rig = Rig();
  ASSERT_NE(rig, nullptr);
  EXPECT_TRUE(rig->enabled());
  EXPECT_EQ(rig->transform().position(), engine::Vector3(0, 0, 0));
}

}  // namespace
}  // namespace gameplay_test
