// The end of a building's construction: the finale that drives the camera, and the destroyer
// that takes the pieces apart and puts them back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/random/random.h"
#include "gameplay/world/building_destroyer.h"
#include "gameplay/world/building_finalization.h"
#include "gameplay/world/gameplay_camera.h"
#include "tests/gameplay/test_piece.h"
#include "tests/gameplay/tower_content.h"

namespace gameplay_test {
namespace {

using Gameplay::Building;
using Gameplay::BuildingDestroyer;
using Gameplay::BuildingFinalization;
using Gameplay::GameplayCamera;

// A running game with three buildings defined, of which the save owns just Hall. The next one,
// B00, is left free for a test to buy.
class BuildingEndTest : public TowerContent {
 protected:
  // Content has to be complete before Finish, and the save written before StartGame reads it. Hall
  // can be looked up only once the game reports itself initialized.
  BuildingEndTest() {
    gameObjects.push_back(kCameraRig);
    gameObjects.push_back(R"({"name": "Finale",
                              "components": [{"type": "Gameplay.BuildingFinalization"}]})");
    BuildingSpec hall;
    hall.name = "Hall";
    hall.sequences = {{{"Stone", 1, true, engine::Vector3(3, 5, 0)},
                       {"Stone", 1, true, engine::Vector3(-3, 2, 1)},
                       {"Stone", 1, false, engine::Vector3(0, 8, 0)}}};
    AddBuilding(hall);
    AddBuildings(2);
    Finish();
    WriteSave({"Hall"});
    StartGame();
    EXPECT_TRUE(RunUntilInitialized());
    hall_ = BuildingNamed("Hall");
  }
  Building* hall_ = nullptr;
};

// The base is at y = -5 and the building is 10 high, so its top is at 5. An altitude of 1.2 means
// -5 + 1.2 x 10 = 7, the height the camera must reach.
TEST_F(BuildingEndTest, TheFinaleSitsAtTheBaseAndSteersTheCameraAlongTheBuilding) {
  BuildingFinalization* finale = BuildingFinalization::Instance();
  ASSERT_NE(finale, nullptr);
  finale->Init(hall_);
  EXPECT_EQ(finale->transform().position(), engine::Vector3(0, -5, 0));
  GameplayCamera* camera = GameplayCamera::Instance();
  // 1.2 of the height: 20 % of the building's height above its top.
  finale->cameraAltitudeNormalized = 1.2f;
  finale->cameraRotationSpeed = 45.0f;
  // The callback passes the finale's current values on to the camera, so it runs before each of
  // the 120 frames, as an animation would trigger it.
  for (int frame = 0; frame < 120; ++frame) {
    finale->OnDidApplyAnimationProperties();
    StepFrames(1);
  }
  EXPECT_NEAR(camera->VerticalPosition(), 7.0f, 0.05f);
  EXPECT_GT(camera->RotationSpeed(), 40.0f);
  // Within 1/4096 of the target no new speed is given.
  camera->SetVerticalPosition(7.0f);
  // With the camera on the target and its speed cleared, any speed set by the next callback would
  // show up as a value other than 0.
  camera->SetVerticalSpeed(0.0f);
  finale->OnDidApplyAnimationProperties();
  EXPECT_EQ(camera->VerticalSpeed(), 0.0f);
}

TEST_F(BuildingEndTest, OwningTheNextBuildingRemovesTheFinale) {
  // Held through a Ref, which turns false once the component is destroyed; a plain pointer would
  // give no sign of that.
  const engine::Ref<BuildingFinalization> finale(BuildingFinalization::Instance());
  ASSERT_TRUE(finale);
  Data::Progress::Instance()->OwnBuilding("B00");
  StepFrames(1);
  EXPECT_FALSE(finale);
}

TEST_F(BuildingEndTest, TheDestroyerNeedsABuildingAndPutsEveryPieceBack) {
  engine::GameObject& stray = engine::GameObject::Create("Stray");
  // This object has no building, so the destroyer must remove itself within a frame.
  const engine::Ref<BuildingDestroyer> lone(stray.AddComponent<BuildingDestroyer>());
  StepFrames(1);
  EXPECT_FALSE(lone);

  std::vector<TestPiece*> pieces = hall_->gameObject().GetComponentsInChildren<TestPiece>();
  struct Pose {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale;
  };
  // Poses are copied as plain values before the blast, because the transforms themselves are about
  // to move.
  std::vector<Pose> before;
  for (TestPiece* piece : pieces)
    before.push_back({piece->transform().localPosition.get(),
                      piece->transform().localRotation.get(), piece->transform().localScale.get()});
  engine::Random::InitState(7);
  auto* destroyer = hall_->gameObject().AddComponent<BuildingDestroyer>();
  ASSERT_EQ(destroyer->Destructables().size(), pieces.size());
  int finished = 0;
  // The blast is 0.5 to the right of the first piece's centre, so d is (-0.5, 0, 0). Times the
  // force of 4 this gives the x velocity of -2 expected below, and nothing along z.
  const engine::Vector3 blast = pieces[0]->GetBounds().center + engine::Vector3(0.5f, 0, 0);
  destroyer->Destruct(blast, 4.0f, [&] { ++finished; });
  // The piece at the blast point flies with d x force and spins at the full speed (the
  // routine's first frame ran at once: gravity has acted once).
  const auto& first = destroyer->Destructables()[0].second;
  EXPECT_EQ(first.velocity.x, -2.0f);
  EXPECT_EQ(first.velocity.z, 0.0f);
  EXPECT_FLOAT_EQ(first.angularAxisVelocity.w, 3600.0f);
  for (const auto& [piece, physics] : destroyer->Destructables()) {
    // Lifetimes are random between 0.25 and 2.25 s, so the three seconds run below outlast the
    // longest.
    EXPECT_GE(physics.lifetime, 0.25f);
    EXPECT_LE(physics.lifetime, 2.25f);
  }
  StepFrames(30);
  EXPECT_NE(pieces[0]->transform().localPosition.get(), before[0].position);
  const engine::Ref<BuildingDestroyer> running(destroyer);
  RunFor(3.0);
  // The callback comes once for the whole building, not once per piece, and the destroyer
  // component is gone afterwards.
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(running);
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The comparison is exact, so the saved pose has to be put back; reversing the motion would
    // leave rounding errors.
    EXPECT_EQ(pieces[i]->transform().localPosition.get(), before[i].position) << i;
    EXPECT_EQ(pieces[i]->transform().localRotation.get(), before[i].rotation) << i;
    EXPECT_EQ(pieces[i]->transform().localScale.get(), before[i].scale) << i;
  }
}

// With blast, origin and piece centre on one line there is no axis to spin around. The rotation
// must stay untouched, and the position must not turn into NaN from normalizing a zero vector.
TEST_F(BuildingEndTest, APieceInLineWithTheBlastAndTheOriginFliesWithoutSpinning) {
  auto* destroyer = hall_->gameObject().AddComponent<BuildingDestroyer>();
  // Index 2 is the third piece listed for Hall, the top one.
  TestPiece* top = hall_->gameObject().GetComponentsInChildren<TestPiece>()[2];
  const engine::Quaternion rotation = top->transform().rotation();
  // The top piece's centre is (0, 3, 0) after stacking: a blast at the origin is in line.
  destroyer->Destruct({0, 0, 0}, 2.0f, {});
  // Ten frames are about 0.17 s, less than the shortest lifetime of 0.25 s, so the piece is still
  // in flight when it is checked.
  StepFrames(10);
  EXPECT_EQ(top->transform().rotation(), rotation);
  EXPECT_TRUE(std::isfinite(top->transform().position().y));
}

TEST_F(BuildingEndTest, LifetimesFollowTheEngineSeed) {
  std::vector<float> runs[2];
  for (auto& lifetimes : runs) {
    // Seeding again right before each run makes both draw the same sequence.
    engine::Random::InitState(1234);
    auto* destroyer = hall_->gameObject().AddComponent<BuildingDestroyer>();
    destroyer->Destruct({0, 0, 0}, 1.0f, {});
    // Read straight after Destruct, because the destroyer removes itself once its pieces are back.
    for (const auto& [piece, physics] : destroyer->Destructables())
      lifetimes.push_back(physics.lifetime);
    // Lets this run end, with its empty callback, before the next pass adds a new destroyer to the
    // same building.
    RunFor(3.0);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace gameplay_test
