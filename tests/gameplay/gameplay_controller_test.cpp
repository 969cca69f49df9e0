#include "gameplay/world/gameplay_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/balance/balance.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "foundation/init/init_framework.h"
#include "gameplay/boosts/boosts_controller.h"
#include "gameplay/controller_steps.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_camera.h"
#include "gameplay/world/obscure_controller.h"
#include "tests/gameplay/tower_content.h"

namespace gameplay_test {
namespace {

using engine::LogLevel;
using Gameplay::Building;
using Gameplay::GameplayController;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The helpers ask for the controller and the buildings again on each call, so they keep working
// after a test reloads the game scene and the earlier objects are gone.
class GameplayControllerTest : public TowerContent {
 protected:
  /// Bottom and top of a registered building.
  std::pair<float, float> Span(const std::string& name) {
    Building* building = BuildingNamed(name);
    // NaN compares unequal to everything, itself included, so a missing building fails the span
    // check instead of crashing on a null pointer.
    if (!building) return {NAN, NAN};
    return {building->Bounds().min().y, building->Bounds().max().y};
  }
  // Names come in the controller's own order, oldest building first. This differs from the load
  // order: B01 loads before B00, yet the list reads B00, B01.
  std::vector<std::string> Registered() {
    std::vector<std::string> names;
    for (Building* building : Controller()->Buildings())
      names.push_back(building->name());
    return names;
  }
  // Keeps the order of the log, so the result shows which scenes were requested, in what order and
  // how often. Repeated requests stay in the list as duplicates.
  std::vector<std::string> LoadedLines() {
    std::vector<std::string> lines;
    for (const std::string& text : log_.Texts(LogLevel::Info))
      if (text.starts_with("Loading scene ")) lines.push_back(text);
    return lines;
  }
};

// The expected values fit step / (step + pi): step 1 gives 1 / 4.1416 = 0.2415 and step 14 gives
// 14 / 17.1416 = 0.8167. The curve rises quickly, then flattens, and stays below 1 for every step.
// A negative step is held at 0, where the bare formula would give about -0.467 for -1.
TEST_F(GameplayControllerTest, NormalizedStepsFollowTheLoadingCurve) {
  const std::vector<std::pair<int, float>> cases = {
      {0, 0.0f}, {1, 0.2415f}, {2, 0.3890f}, {3, 0.4885f}, {4, 0.5601f}, {14, 0.8167f}, {-1, 0.0f}};
  for (const auto& [step, value] : cases)
    EXPECT_NEAR(GameplayController::NormalizeStep(step), value, 5e-5f) << step;
}

TEST_F(GameplayControllerTest, OneOwnedBuildingIsCentredAtTheOrigin) {
  AddBuildings(2);
  Finish();
  WriteSave({"B00"});
  StartGame();
  ASSERT_TRUE(RunUntilInitialized());
  EXPECT_THAT(Registered(), ElementsAre("B00"));
  Building* b0 = BuildingNamed("B00");
  EXPECT_NEAR(b0->Bounds().center.y, 0.0f, 1e-5f);
  // The building's position is its base, not its middle: a 10 unit building centred on 0 has to
  // stand at -5.
  EXPECT_NEAR(b0->transform().position().y, -5.0f, 1e-5f);
  EXPECT_EQ(Controller()->CurrentBuilding(), b0);

  // A newly owned building sits on top of it and becomes current once its scene has loaded.
  std::vector<Building*> current;
  // Added after start-up, so the list records only the change caused by the new building and not
  // the first choice of B00.
  Controller()->OnCurrentBuildingChanged.AddListener([&](Building* b) { current.push_back(b); });
  Data::Progress::Instance()->OwnBuilding("B01");
  // Owning a building only begins the load. The current building changes some frames later, so
  // nothing may have been raised yet.
  EXPECT_TRUE(current.empty());
  ASSERT_TRUE(RunUntil([&] { return !current.empty(); }));
  Building* b1 = BuildingNamed("B01");
  ASSERT_NE(b1, nullptr);
  EXPECT_THAT(current, ElementsAre(b1));
  // B00 keeps its place when a building is added during play. B00's top is at 5, so B01 spans 5 to
  // 15, whereas a fresh start with both owned would put B01 at the origin.
  EXPECT_NEAR(Span("B01").first, 5.0f, 1e-5f);
  EXPECT_NEAR(Span("B01").second, 15.0f, 1e-5f);
}

TEST_F(GameplayControllerTest, TwoOwnedBuildingsStackNewestAtTheOriginAndOnlyItShowsSavedSteps) {
  AddBuildings(2);
  Finish();
  WriteSave({"B00", "B01"}, 3);
  StartGame();
  ASSERT_TRUE(RunUntilInitialized());
  EXPECT_THAT(LoadedLines(), ElementsAre("Loading scene B01...", "Loading scene B00..."));
  // Exact comparison works here because these multiples of 5 have exact float values and are
  // reached without rounding.
  EXPECT_EQ(Span("B01"), std::make_pair(-5.0f, 5.0f));
  EXPECT_EQ(Span("B00"), std::make_pair(-15.0f, -5.0f));
  Data::Element* stone = ElementNamed("Stone");
  EXPECT_EQ(BuildingNamed("B01")->GetStep(stone), 3);
  // The older building is shown complete; its saved steps stay as they are.
  EXPECT_TRUE(BuildingNamed("B00")->IsComplete());
  // Showing B00 complete changes only the building in the scene. The progress must still read 0,
  // or a display choice would end up as saved steps.
  EXPECT_EQ(Data::Progress::Instance()->GetElementStep("B00", stone), 0);
  EXPECT_EQ(Controller()->CurrentBuilding(), BuildingNamed("B01"));
  // Altitude lookups find the building whose bottom is nearest.
  EXPECT_EQ(Controller()->GetBuilding(-14.0f), BuildingNamed("B00"));
  EXPECT_EQ(Controller()->GetBuilding(-4.0f), BuildingNamed("B01"));
}

TEST_F(GameplayControllerTest, TwelveOwnedBuildingsLoadTheNewestTenThenOlderOnesOnFocus) {
  AddBuildings(12);
  Finish();
  std::vector<std::string> owned;
  for (int i = 0; i < 12; ++i)
    owned.push_back((i < 10 ? "B0" : "B") + std::to_string(i));
  WriteSave(owned);
  StartGame();
  ASSERT_TRUE(RunUntilInitialized());
  std::vector<std::string> expected;
  // Ten scenes, index 11 down to 2, are requested newest first. Indices 1 and 0 are left for later
  // focus requests.
  for (int i = 11; i >= 2; --i)
    expected.push_back("Loading scene " + owned[i] + "...");
  EXPECT_THAT(LoadedLines(), ElementsAreArray(expected));
  for (int i = 11; i >= 2; --i) {
    // Each step back in age lowers the bottom by 10: B11 starts at -5, B10 at -15 and B02 at -5 -
    // 90 = -95.
    const float bottom = -5.0f - 10.0f * static_cast<float>(11 - i);
    EXPECT_EQ(Span(owned[i]), std::make_pair(bottom, bottom + 10.0f)) << owned[i];
  }
  EXPECT_EQ(BuildingNamed("B01"), nullptr);

  Controller()->OnBuildingFocused(BuildingNamed("B02"));
  ASSERT_TRUE(RunUntil([&] { return BuildingNamed("B01") != nullptr; }));
  // The extra frames give an unwanted chain of loads time to show. Focusing B02 may bring in B01
  // just below it, but B01's arrival must not pull in B00 without a focus of its own.
  StepFrames(10);
  EXPECT_EQ(BuildingNamed("B00"), nullptr);
  EXPECT_EQ(Span("B01"), std::make_pair(-105.0f, -95.0f));

  Controller()->OnBuildingFocused(BuildingNamed("B01"));
  ASSERT_TRUE(RunUntil([&] { return BuildingNamed("B00") != nullptr; }));
  EXPECT_EQ(Span("B00"), std::make_pair(-115.0f, -105.0f));
  expected.push_back("Loading scene B01...");
  expected.push_back("Loading scene B00...");
  EXPECT_THAT(LoadedLines(), ElementsAreArray(expected));
}

TEST_F(GameplayControllerTest, ABuildingBetweenTwoRegisteredNeighboursSitsOnTheOlderOne) {
  AddBuildings(4);
  // With one preloaded building only B03 is there after start-up, which leaves room to load the
  // others by hand in an unusual order.
  gameControllerFields = R"("preloadedBuildingsCount": 1)";
  Finish();
  WriteSave({"B00", "B01", "B02", "B03"});
  StartGame();
  ASSERT_TRUE(RunUntilInitialized());
  EXPECT_EQ(Span("B03"), std::make_pair(-5.0f, 5.0f));
  // The camera focuses the newest, which loads the one below it.
  ASSERT_TRUE(RunUntil([&] { return BuildingNamed("B02") != nullptr; }));
  EXPECT_EQ(Span("B02"), std::make_pair(-15.0f, -5.0f));
  // The oldest alone, with neither neighbour registered, goes to the origin.
  Controller()->StartCoroutine(Controller()->LoadBuildingRoutine("B00", {}));
  ASSERT_TRUE(RunUntil([&] { return BuildingNamed("B00") != nullptr; }));
  EXPECT_EQ(Span("B00"), std::make_pair(-5.0f, 5.0f));
  Controller()->StartCoroutine(Controller()->LoadBuildingRoutine("B01", {}));
  ASSERT_TRUE(RunUntil([&] { return BuildingNamed("B01") != nullptr; }));
  // Standing on B00, whose top is 5, gives 5 to 15. Hanging below B02, whose bottom is -15, would
  // have given -25 to -15, so the result proves that the older neighbour decides.
  EXPECT_EQ(Span("B01"), std::make_pair(5.0f, 15.0f));
}

TEST_F(GameplayControllerTest, LoadingProgressCreepsWhileTheBalanceWaitsThenFollowsTheSteps) {
  AddBuildings(1);
  Finish();
  WriteSave({"B00"});
  // The balance is made unready before the scene loads, so the controller is held at its first
  // step and the creeping phase can be observed.
  Data::Balance::Instance()->SetIsReady(false);
  UseLocalSaves();
  Engine().scenes().LoadScene("Game");
  std::vector<float> reported;
  // Attached before the first frame is stepped, so the opening report of 0 is caught as well.
  Controller()->OnLoading.AddListener([&](float value) { reported.push_back(value); });
  // The frames carry zero time, which shows that the creep depends on the number of frames and not
  // on elapsed time.
  StepFrames(6, 0.0);
  // One report at the start, then one per frame creeping a sixteenth of the gap to 0.2415.
  ASSERT_GE(reported.size(), 5u);
  EXPECT_EQ(reported[0], 0.0f);
  const float first = GameplayController::NormalizeStep(1);
  for (size_t i = 1; i < reported.size(); ++i) {
    // Each report closes 1/16 of the remaining gap. From 0 the next value is 0.2415 x 0.0625 =
    // about 0.0151, and the gap shrinks without closing, so the value stays under the first step.
    EXPECT_FLOAT_EQ(reported[i], reported[i - 1] + (first - reported[i - 1]) * 0.0625f);
    EXPECT_LT(reported[i], first);
  }
  Data::Balance::Instance()->SetIsReady(true);
  const size_t creeping = reported.size();
  PumpUntil([] { return Common::InitFramework::IsInitialized(*Data::Progress::Instance()); });
  ASSERT_TRUE(RunUntilInitialized());
  ASSERT_GT(reported.size(), creeping + 3);
  // Once the balance is ready the next report jumps straight to the first step instead of creeping
  // on.
  EXPECT_FLOAT_EQ(reported[creeping], first);
  const float second = GameplayController::NormalizeStep(2);
  // The buildings' load moves it from the first to the second step, never back.
  size_t i = creeping + 1;
  for (; i < reported.size() && reported[i - 1] < second; ++i) {
    EXPECT_GE(reported[i], reported[i - 1]);
    EXPECT_GE(reported[i], first);
  }
  EXPECT_FLOAT_EQ(reported[i - 1], second);
  // Then one step per controller, and 1 at the end.
  const size_t controllers = Gameplay::ControllerSteps::All().size();
  ASSERT_EQ(reported.size(), i + controllers + 1);
  for (size_t k = 0; k < controllers; ++k)
    EXPECT_FLOAT_EQ(reported[i + k], GameplayController::NormalizeStep(static_cast<int>(k) + 2));
  EXPECT_EQ(reported.back(), 1.0f);
}

TEST_F(GameplayControllerTest, AQuickStartWaitsUntilTheMinimumLoadingTimeHasPassed) {
  AddBuildings(1);
  Finish();
  WriteSave({"B00"});
  StartGame();
  engine::Scene* game = Engine().scenes().GetSceneByName("Game");
  double reportedAt = -1.0;
  Controller()->OnLoading.AddListener([&](float value) {
    // Exact equality picks out the final report, because the step curve never reaches 1.
    if (value == 1.0f) reportedAt = game->timeSinceLoad();
  });
  ASSERT_TRUE(RunUntil([&] { return log_.HasPart(LogLevel::Info, "Waiting for: "); }));
  const double waitStarted = game->timeSinceLoad();
  EXPECT_LT(waitStarted, 1.0);
  ASSERT_TRUE(RunUntilInitialized());
  // The final report is due 5 s after the scene load. The small allowance below covers rounding,
  // and the two frames above cover the wait ending on a frame boundary.
  EXPECT_GE(reportedAt, 5.0 - 1e-4);
  EXPECT_LT(reportedAt, 5.0 + 2 * kFrame);
  // The remaining time is logged as a float (one frame less per controller step).
  const std::vector<std::string> lines = log_.Texts(LogLevel::Info);
  const auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.starts_with("Waiting for: ");
  });
  ASSERT_NE(line, lines.end());
  EXPECT_THAT(*line, ::testing::MatchesRegex(R"(Waiting for: 4\.[5-9][0-9]* sec)"));
}

TEST_F(GameplayControllerTest, CurrentBuildingSetToNoneFallsBackToTheFirstOpenBuildingScene) {
  AddBuildings(2);
  Finish();
  WriteSave({"B00", "B01"});
  StartGame();
  ASSERT_TRUE(RunUntilInitialized());
  Controller()->SetCurrentBuilding(BuildingNamed("B00"));
  EXPECT_EQ(Controller()->CurrentBuildingName(), "B00");
  std::vector<Building*> raised;
  Controller()->OnCurrentBuildingChanged.AddListener([&](Building* b) { raised.push_back(b); });
  // Passing null raises the event once, with the fallback building. Listeners never see null here,
  // and B00 is not kept although it was current.
  Controller()->SetCurrentBuilding(nullptr);
  // B01 was loaded first.
  EXPECT_THAT(raised, ElementsAre(BuildingNamed("B01")));
  EXPECT_EQ(Controller()->CurrentBuildingName(), "B01");
}

TEST_F(GameplayControllerTest, MissingOrEmptyBuildingScenesAreSkippedAndTheRestStacksWithoutThem) {
  AddBuildings(1);
  BuildingSpec ghost;
  ghost.name = "Ghost";
  // The Ghost scene exists and loads but registers no building, a different failure from a scene
  // that cannot be loaded at all.
  ghost.withBuilding = false;
  AddBuilding(ghost);
  BuildingSpec top;
  top.name = "Top";
  AddBuilding(top);
  // "Missing" is defined and owned but has no scene.
  BuildingSpec missing;
  missing.name = "Missing";
  buildings_.push_back(missing);
  Finish();
  WriteSave({"B00", "Ghost", "Missing", "Top"});
  StartGame();
  ASSERT_TRUE(RunUntilInitialized(60.0));
  EXPECT_TRUE(log_.Has(LogLevel::Error, "Building scene Missing cannot be loaded; it is skipped"));
  EXPECT_TRUE(log_.Has(LogLevel::Error,
                       "Building scene Ghost holds no building that registered; it is skipped"));
  EXPECT_THAT(Registered(), ElementsAre("B00", "Top"));
  // Both skipped names lie between B00 and Top in the owned order, yet no gap is left for them:
  // Top's bottom and B00's top meet at -5.
  EXPECT_EQ(Span("Top"), std::make_pair(-5.0f, 5.0f));
  EXPECT_EQ(Span("B00"), std::make_pair(-15.0f, -5.0f));
  // A later request does not try the skipped scenes again.
  Controller()->OnBuildingFocused(BuildingNamed("B00"));
  StepFrames(30);
  // The total covers the whole run, so a second attempt at either skipped scene would push it
  // above 3.
  EXPECT_EQ(log_.Count(LogLevel::Error), 3u);
}

TEST_F(GameplayControllerTest, TwoRoutinesAskingForTheSameSceneLoadAndRegisterItOnce) {
  AddBuildings(2);
  Finish();
  WriteSave({"B00"});
  StartGame();
  ASSERT_TRUE(RunUntilInitialized());
  int sets = 0;
  Controller()->OnBuildingsSetChanged.AddListener([&](const auto&) { ++sets; });
  Data::Progress::Instance()->OwnBuilding("B01");
  // Owning B01 has already started one routine for its scene. Focusing B00 asks for its neighbours
  // and so wants B01 too while that load is still under way.
  Controller()->OnBuildingFocused(BuildingNamed("B00"));
  ASSERT_TRUE(RunUntil([&] { return BuildingNamed("B01") != nullptr; }));
  // Gives the slower routine time to finish, so that a second load or registration would be
  // counted below.
  StepFrames(20);
  const std::vector<std::string> loaded = LoadedLines();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Loading scene B01..."), 1);
  EXPECT_EQ(sets, 1);
  // The game scene plus one scene each for B00 and B01; a duplicate B01 would make four.
  EXPECT_EQ(Engine().scenes().loadedScenes().size(), 3u);
  EXPECT_EQ(Span("B01"), std::make_pair(5.0f, 15.0f));
}

TEST_F(GameplayControllerTest, ANewCurrentStateReloadsTheGameSceneAndRunsTheStartUpAgain) {
  AddBuildings(2);
  Finish();
  WriteSave({"B00"});
  StartGame();
  ASSERT_TRUE(RunUntilInitialized());
  // These references turn null when their object is destroyed, so they can be tested after the
  // reload, where plain pointers would dangle.
  const engine::Ref<GameplayController> first(Controller());
  const engine::Ref<Building> oldB00(BuildingNamed("B00"));
  const engine::Ref<Gameplay::GameplayCamera> oldCamera(Gameplay::GameplayCamera::Instance());
  const engine::Ref<Gameplay::ObscureController> oldObscure(
      Gameplay::ObscureController::Instance());
  const engine::Ref<Gameplay::BoostsController> boosts(Gameplay::BoostsController::Instance());
  ASSERT_TRUE(oldCamera && oldObscure && boosts);
  auto chosen = std::make_shared<Data::Progress::State>(Data::Progress::StateSource::Remote,
                                                        Data::Progress::State::TimePoint{});
  chosen->Global().ownedBuildings = {"B00", "B01"};
  Data::Progress::Instance()->SetCurrentState(chosen);
  // The reload happens while frames run, so the old objects are checked only after stepping.
  StepFrames(2);
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_EQ(oldB00.Get(), nullptr);
  ASSERT_NE(Controller(), nullptr);
  ASSERT_TRUE(RunUntilInitialized());
  EXPECT_THAT(Registered(), ElementsAre("B00", "B01"));
  EXPECT_EQ(Span("B01"), std::make_pair(-5.0f, 5.0f));
  EXPECT_EQ(Span("B00"), std::make_pair(-15.0f, -5.0f));
  // The old B00 scene must go together with the old game scene, or there would be four here.
  EXPECT_EQ(Engine().scenes().loadedScenes().size(), 3u);
  // The scene-bound controllers are new and ran their start-up again; the persistent one is
  // the same and ignored its second initialisation.
  EXPECT_FALSE(oldCamera);
  EXPECT_FALSE(oldObscure);
  EXPECT_TRUE(Gameplay::GameplayCamera::Instance()->enabled());
  EXPECT_EQ(Gameplay::BoostsController::Instance(), boosts.Get());
  // Counts over the whole log, which holds both start-ups, so 2 means that a line was written once
  // in each.
  const auto count = [&](const std::string& line) {
    const std::vector<std::string> lines = log_.Texts(LogLevel::Info);
    return std::count(lines.begin(), lines.end(), line);
  };
  for (const char* line : {"Initializing BoostsController", "Initializing GameplayCamera",
                           "Initializing ObscureController", "Loading buildings"})
    EXPECT_EQ(count(line), 2) << line;
  EXPECT_EQ(count("Gameplay.BoostsController is initialized"), 1);
}

}  // namespace
}  // namespace gameplay_test
