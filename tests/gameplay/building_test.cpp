#include "gameplay/world/building.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/obscure_controller.h"
#include "tests/gameplay/test_piece.h"
#include "tests/gameplay/tower_content.h"

namespace gameplay_test {
namespace {

using engine::LogLevel;
using Gameplay::Buildable;
using Gameplay::Building;
using Gameplay::ObscureController;

/// One building scene loaded on its own (no game scene) as the newest owned building.
class BuildingTest : public TowerContent {
 protected:
  Building* Load(const BuildingSpec& spec, int savedStoneSteps = 0) {
    AddBuilding(spec);
    Finish();
    WriteSave({spec.name}, savedStoneSteps);
    UseLocalSaves();
    Data::Progress* progress = Data::Progress::Instance();
    // The progress has to be initialized before the scene loads, because the building takes its
    // saved steps from it.
    PumpUntil([progress] { return Common::InitFramework::IsInitialized(*progress); });
    // Registered before the scene is loaded; a building that announced itself earlier would be
    // missed and the wait below would not end in success.
    Building::OnInstanced.AddListener(*progress, [this](Building* b) { instanced_ = b; });
    Engine().scenes().LoadSceneAsync(spec.name, engine::LoadSceneMode::Additive);
    RunUntil([this] { return instanced_ != nullptr; });
    // The wait can run out without a building. Load then returns null, and the tests stop at their
    // ASSERT_NE.
    if (instanced_) {
      instanced_->OnFocus.AddListener(
          [this](Buildable::PlacementType placement, engine::Vector3 at) {
            focus_.emplace_back(placement, at);
          });
    }
    // Added after loading, so completed_ holds just the completions that a test's own calls cause.
    Building::OnComplete.AddListener(*progress, [this](Building* b) { completed_.push_back(b); });
    return instanced_;
  }
  // Pieces are counted in hierarchy order, the order in which the building fills them. An index
  // out of range throws instead of reading past the end.
  TestPiece* Piece(int index) {
    auto pieces = instanced_->gameObject().GetComponentsInChildren<TestPiece>();
    return pieces.at(static_cast<size_t>(index));
  }

  Building* instanced_ = nullptr;
  std::vector<std::pair<Buildable::PlacementType, engine::Vector3>> focus_;
  std::vector<Building*> completed_;
};

BuildingSpec Spec(std::vector<std::vector<PieceSpec>> sequences) {
  BuildingSpec spec;
  spec.name = "Hall";
  spec.sequences = std::move(sequences);
  return spec;
}

// The 3 saved steps all fit in the first piece, which takes 8, leaving 5 free there and 4 in the
// second.
TEST_F(BuildingTest, StepsGoToThePiecesInOrderAndAFullAdditionFocusesTheLastPiece) {
  Building* hall = Load(Spec({{{"Stone", 8}, {"Stone", 4}}}), 3);
  ASSERT_NE(hall, nullptr);
  Data::Element* stone = ElementNamed("Stone");
  EXPECT_EQ(hall->StepsCount(), 12);
  EXPECT_EQ(hall->GetStep(stone), 3);
  EXPECT_EQ(Piece(0)->Step(), 3);

  // 10 asked, 9 free: the first piece takes 5, the second 4; no focus for a short addition.
  EXPECT_EQ(hall->AddSteps(stone, 10, false, true), 9);
  EXPECT_EQ(Piece(0)->Step(), 8);
  EXPECT_EQ(Piece(1)->Step(), 4);
  EXPECT_EQ(hall->GetStep(stone), 12);
  EXPECT_EQ(hall->Step(), 12);
  EXPECT_TRUE(focus_.empty());
  EXPECT_EQ(Data::Progress::Instance()->GetElementStep("Hall", stone), 12);
  EXPECT_THAT(completed_, ::testing::ElementsAre(hall));

  // Lowering sets the pieces back in order, writes nothing and raises nothing.
  EXPECT_EQ(hall->SetSteps(stone, 5, false, true), -7);
  EXPECT_EQ(Piece(0)->Step(), 5);
  EXPECT_EQ(Piece(1)->Step(), 0);
  EXPECT_EQ(hall->GetStep(stone), 5);
  EXPECT_EQ(Data::Progress::Instance()->GetElementStep("Hall", stone), 12);
  EXPECT_EQ(completed_.size(), 1u);

  // Exactly the free steps: the focus names the piece that took the last one.
  EXPECT_EQ(hall->AddSteps(stone, 7, false, false), 7);
  ASSERT_EQ(focus_.size(), 1u);
  EXPECT_EQ(focus_[0].first, Buildable::PlacementType::Interior);
  EXPECT_EQ(focus_[0].second, Piece(1)->GetBounds().center);
  EXPECT_EQ(completed_.size(), 1u);  // not without changeProgress
}

// With nothing free, asking for 0 matches the free steps exactly, but no piece takes a step, so
// there is no piece to focus. Completion is reported on both calls, although the building was
// complete before.
TEST_F(BuildingTest, ZeroStepsPlaceNothingButACompleteBuildingStillReportsCompletion) {
  Building* hall = Load(Spec({{{"Stone", 2}}}), 2);
  ASSERT_NE(hall, nullptr);
  Data::Element* stone = ElementNamed("Stone");
  ASSERT_TRUE(hall->IsComplete());
  EXPECT_EQ(hall->AddSteps(stone, 0, true, true), 0);
  EXPECT_TRUE(focus_.empty());
  EXPECT_EQ(completed_.size(), 1u);
  EXPECT_EQ(hall->AddSteps(stone, 5, true, true), 0);
  EXPECT_EQ(completed_.size(), 2u);
}

// Without an element, 100 steps fill Stone's 40 first and the other 60 go to Wood. The progress is
// 100 of 40 + 150 + 50 = 240.
TEST_F(BuildingTest, StepsOverTheWholeBuildingFillTheElementsInOrder) {
  Building* hall = Load(Spec({{{"Stone", 40}}, {{"Wood", 150}, {"Wood", 50}}}));
  ASSERT_NE(hall, nullptr);
  EXPECT_THAT(hall->Elements(),
              ::testing::ElementsAre(ElementNamed("Stone"), ElementNamed("Wood")));
  EXPECT_EQ(hall->AddSteps(100, false, true), 100);
  EXPECT_EQ(hall->GetStep(ElementNamed("Stone")), 40);
  EXPECT_EQ(hall->GetStep(ElementNamed("Wood")), 60);
  EXPECT_EQ(Data::Progress::Instance()->GetElementStep("Hall", ElementNamed("Wood")), 60);
  EXPECT_FLOAT_EQ(hall->CompleteProgress(), 100.0f / 240.0f);
}

// The anchor works on height alone: -1 puts the bottom of the bounds on the point, 0 the centre
// and 1 the top. Along x and z the bounds are centred on the point, so a box 4 wide moved to x = 1
// ends at x = 3.
TEST_F(BuildingTest, MoveToPutsTheAnchorOfTheBoundsOnThePoint) {
  Building* hall = Load(Spec({{{"Stone", 1}}}));
  ASSERT_NE(hall, nullptr);
  hall->MoveTo({0.0f, 5.0f, 0.0f}, -1.0f);
  EXPECT_EQ(hall->Bounds().min().y, 5.0f);
  EXPECT_EQ(hall->Bounds().center.x, 0.0f);
  // The building's own position equals the point here, so its pivot lies at the bottom centre of
  // the bounds.
  EXPECT_EQ(hall->transform().position(), engine::Vector3(0.0f, 5.0f, 0.0f));
  hall->MoveTo({1.0f, 0.0f, 2.0f}, 1.0f);
  EXPECT_EQ(hall->Bounds().max(), engine::Vector3(3.0f, 0.0f, 4.0f));
  hall->MoveTo({0.0f, 0.0f, 0.0f}, 0.0f);
  EXPECT_EQ(hall->Bounds().center, engine::Vector3(0.0f, 0.0f, 0.0f));
}

TEST_F(BuildingTest, ABuildingWithoutStepsIsCompleteAndUnknownElementsAreLogged) {
  BuildingSpec spec = Spec({{}});
  // With no definition the building logs an error but must still load, as a complete building of
  // zero steps; an unknown element then counts 0 and takes 0.
  spec.defined = false;
  Building* hall = Load(spec);
  ASSERT_NE(hall, nullptr);
  EXPECT_TRUE(log_.Has(LogLevel::Error, "Building Hall has no info"));
  EXPECT_EQ(hall->StepsCount(), 0);
  EXPECT_TRUE(hall->IsComplete());
  EXPECT_EQ(hall->CompleteProgress(), 1.0f);
  EXPECT_EQ(hall->GetStepsCount(ElementNamed("Stone")), 0);
  EXPECT_EQ(hall->AddSteps(ElementNamed("Stone"), 3, false, false), 0);
}

TEST_F(BuildingTest, AnElementMissingFromTheDefinitionIsLogged) {
  BuildingSpec spec = Spec({{{"Stone", 2}}, {{"Wood", 2}}});
  // The definition lists Stone alone while the scene also holds Wood, so the two disagree on
  // purpose.
  spec.definition = std::vector<std::vector<PieceSpec>>{{{"Stone", 2}}};
  Building* hall = Load(spec);
  ASSERT_NE(hall, nullptr);
  EXPECT_TRUE(log_.Has(LogLevel::Error, "Element Hall/Wood has no info"));
  // The building still counts its steps from its pieces.
  EXPECT_EQ(hall->GetStepsCount(ElementNamed("Wood")), 2);
}

// Wood is released by its own call and Stone stays held. Changing the mode then drops Stone
// without a call to release it.
TEST_F(BuildingTest, FocusedElementsAreHeldAndClearedWhenTheLookThroughModeChanges) {
  Building* hall = Load(Spec({{{"Stone", 2}}, {{"Wood", 2}}}));
  ASSERT_NE(hall, nullptr);
  hall->SetFocused(ElementNamed("Stone"), true);
  hall->SetFocused(ElementNamed("Wood"), true);
  hall->SetFocused(ElementNamed("Wood"), false);
  EXPECT_THAT(hall->FocusedElements(), ::testing::ElementsAre(ElementNamed("Stone")));
  hall->OnObscureModeChanged(true);
  EXPECT_TRUE(hall->FocusedElements().empty());
}

TEST_F(BuildingTest, OpenedAloneItMakesNoObscureControllerAndFollowsTheOneThatHearsOfIt) {
  Building* hall = Load(Spec({{{"Stone", 2}}}));
  ASSERT_NE(hall, nullptr);
  EXPECT_FALSE(ObscureController::IsInstanced());
  EXPECT_EQ(Engine().scenes().FindObjectOfType<ObscureController>(), nullptr);
  EXPECT_FALSE(log_.HasPart(LogLevel::Info, "ObscureController instanced"));

  auto* obscure = engine::GameObject::Create("Obscure").AddComponent<ObscureController>();
  obscure->OnBuildingsChanged({hall});
  obscure->OnBuildingsChanged({hall});  // heard of twice, subscribed once
  EXPECT_EQ(obscure->OnLookThroughChanged.listenerCount(), 1u);
  hall->SetFocused(ElementNamed("Stone"), true);
  obscure->SetLookThrough(true);
  EXPECT_TRUE(hall->FocusedElements().empty());
}

}  // namespace
}  // namespace gameplay_test
