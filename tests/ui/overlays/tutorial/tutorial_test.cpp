// The tutorial's own machinery, without the game: the stored flags, the first check and the
// objects it hides.
#include "ui/overlays/tutorial/tutorial.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation.h"
#include "engine/core/transform.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "services/analytics/analytics.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace tutorial_test {
namespace {

const char* const kScenarios[] = {"GameGoal",      "HowToBuild",   "HowToBuildMore",
                                  "HowToEarn",     "HowToUpgrade", "HowToUseBoosters",
                                  "HowToDecorate", "MakingOffers"};

class TutorialAlone : public testing_support::EngineFixture {
 protected:
  TutorialAlone() {
    engine::Storage::SetDataDirectory(Engine(), data_.Path());
    MainScene();
  }
  // The engine saves its preferences as it goes, before their folder does.
  ~TutorialAlone() override { ResetEngine("content"); }
  UI::Tutorial& Make() {
    return *engine::GameObject::Create("Tutorial").AddComponent<UI::Tutorial>();
  }
  testing_support::TempDir data_;
  static void Finish(std::string_view except = {}) {
    for (const char* name : kScenarios)
      if (name != except) engine::Storage::Prefs().SetInt(std::string("tutor_") + name, 1);
  }
};

TEST_F(TutorialAlone, WithEveryScenarioStoredFinishedItDestroysItselfAtTheFirstCheck) {
  Finish();
  UI::Tutorial& tutorial = Make();
  engine::Ref<UI::Tutorial> held(&tutorial);
  // Outside a frame the destruction is immediate; in the game it ends the start-up's frame.
  tutorial.Init();
  StepFrames(1);
  EXPECT_FALSE(held);
  // Analytics still learns that the tutorial was finished.
  ASSERT_TRUE(Utils::Analytics::WatchTutorial);
  EXPECT_TRUE(Utils::Analytics::WatchTutorial([] {}));
}

TEST_F(TutorialAlone, AnUnfinishedScenarioKeepsItAndStartsWhenItsConditionHolds) {
  Finish("MakingOffers");
  UI::Tutorial& tutorial = Make();
  engine::Ref<UI::Tutorial> held(&tutorial);
  tutorial.Init();
  StepFrames(3);
  ASSERT_TRUE(held);
  ASSERT_EQ(tutorial.Scenarios().size(), 8u);
  for (size_t i = 0; i < 8; ++i)
    EXPECT_EQ(tutorial.Scenarios()[i]->Name(), kScenarios[i]);
  EXPECT_EQ(tutorial.LastScenario()->Name(), "MakingOffers");
  EXPECT_TRUE(tutorial.IsAnyFinalized());
  EXPECT_FALSE(tutorial.IsAllFinalized());
  UI::Tutorial::Scenario& last = *tutorial.Scenarios()[7];
  EXPECT_TRUE(last.IsStarted()) << "it waits for the game to start";
  int watched = 0;
  EXPECT_FALSE(Utils::Analytics::WatchTutorial([&watched] { ++watched; }));
  last.SetIsFinalized(true);
  EXPECT_EQ(watched, 1) << "analytics hears when the last one is finished";
  // Clearing a stored flag makes a scenario eligible again.
  engine::Storage::Prefs().SetInt("tutor_HowToUpgrade", 0);
  EXPECT_FALSE(tutorial.Scenarios()[4]->IsFinalized());
  int finalized = 0;
  tutorial.Scenarios()[4]->OnFinalized.AddListener([&finalized] { ++finalized; });
  tutorial.Scenarios()[4]->SetIsFinalized(true);
  EXPECT_EQ(finalized, 1);
  EXPECT_EQ(engine::Storage::Prefs().GetInt("tutor_HowToUpgrade"), 1);
}

TEST_F(TutorialAlone, HiddenObjectsShrinkToNothingAndComeBackByNameOrAllAtOnce) {
  Finish("HowToDecorate");
  UI::Tutorial& tutorial = Make();
  auto& shop = engine::GameObject::Create("Shop");
  auto& upgrades = engine::GameObject::Create("Upgrades");
  auto* animation = upgrades.AddComponent<engine::Animation>();
  auto& offers = engine::GameObject::Create("Offers");
  for (engine::GameObject* object : {&shop, &upgrades, &offers})
    tutorial.BotherHide(object);
  EXPECT_EQ(upgrades.transform().localScale.get(), engine::Vector3::zero);
  EXPECT_FALSE(animation->enabled());

  EXPECT_EQ(tutorial.BotherShow("Upgrades"), &upgrades);
  EXPECT_EQ(upgrades.transform().localScale.get(), engine::Vector3::one);
  EXPECT_TRUE(animation->enabled());
  EXPECT_EQ(tutorial.BotherShow("Upgrades"), nullptr) << "it was forgotten once shown";
  tutorial.BotherShow(&shop);
  EXPECT_EQ(shop.transform().localScale.get(), engine::Vector3::one);
  EXPECT_EQ(offers.transform().localScale.get(), engine::Vector3::zero);
  EXPECT_EQ(tutorial.BotherShow(" "), nullptr);
  EXPECT_EQ(offers.transform().localScale.get(), engine::Vector3::one);
  EXPECT_EQ(tutorial.BotherShow("Offers"), nullptr);
}

}  // namespace
}  // namespace tutorial_test
