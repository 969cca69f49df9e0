// The tutorial's scenarios in the real game scene against the local services, met the way a
// player meets them: saved games written before the start, then pointer events only.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "data/progress/progress.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/ui/ui_screen.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "services/ads/ads_wrapper.h"
#include "services/analytics/analytics.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/file_text.h"
#include "tests/support/rect_centre.h"
#include "ui/hud/gameplay_view.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body_elements.h"
#include "ui/hud/widgets/holdable_button.h"
#include "ui/overlays/modals/decor_item.h"
#include "ui/overlays/modals/decor_modal.h"
#include "ui/overlays/modals/modals.h"
#include "ui/overlays/modals/rate_us_modal.h"
#include "ui/overlays/tutorial/pointer_hint.h"
#include "ui/overlays/tutorial/progress_bubble.h"
#include "ui/overlays/tutorial/tutorial.h"
#include "ui/overlays/tutorial/tutorial_modal.h"
#include "ui/overlays/ui_controller.h"

namespace tutorial_test {
namespace {

using Gameplay::GameplayController;
using UI::Tutorials::PointerHint;
using UI::Tutorials::ProgressBubble;

class Scenarios : public gameplay_test::GameOnServices {
 protected:
  Scenarios() : GameOnServices(10, Clock::System) {}

  /// Only `running` stay unfinished.
  void Unfinished(std::vector<std::string> running) {
    finishedScenarios_.clear();
    for (const std::string& name : TutorialScenarios())
      if (std::find(running.begin(), running.end(), name) == running.end())
        finishedScenarios_.push_back(name);
  }
  /// A saved game: the global slot's members, each building's steps per element and the bits
  /// of its owned decorations.
  void Save(const std::string& global,
            const std::map<std::string, std::map<std::string, int>>& buildings = {},
            const std::map<std::string, int>& decorBits = {}) {
    std::filesystem::create_directories(data_.Path());
    std::ofstream(data_.Path() / "global.slot") << "\xEF\xBB\xBF"
                                                << R"({"version": 6, )" << global << "}";
    for (const auto& [building, steps] : buildings) {
      std::string elements;
      for (const auto& [element, step] : steps)
        elements += std::string(elements.empty() ? "" : ", ") + R"({"e": ")" + element +
                    R"(", "d": {"step": )" + std::to_string(step) + "}}";
      const auto bits = decorBits.find(building);
      std::ofstream(data_.Path() / (building + ".slot"))
          << "\xEF\xBB\xBF"
          << R"({"version": 6, )"
          << (bits == decorBits.end() ? ""
                                      : R"("decorBits": )" + std::to_string(bits->second) + ", ")
          << R"("_elements": [)" << elements << "]}";
    }
  }
  /// Changes the tutorial's values in the game scene's copy.
  void EditTutorial(const std::string& scenario, const nlohmann::json& values) {
    const auto path = content_.Path() / "scenes" / "Game.json";
    nlohmann::json scene = nlohmann::json::parse(testing_support::ReadFileText(path));
    for (auto& root : scene["objects"])
      if (root["name"] == "UI")
        for (auto& child : root["children"])
          if (child["name"] == "Tutorial")
            for (auto& component : child["components"])
              if (component["type"] == "UI.Tutorial") component[scenario].update(values);
    std::ofstream(path) << scene.dump(1);
  }
  bool Boot() {
    if (!GameOnServices::Boot([this] {
          auto* controller = Engine().scenes().FindObjectOfType<GameplayController>();
          return controller && Common::InitFramework::IsInitialized(*controller);
        }))
      return false;
    engine::ui::UIScreen::SetSize({540, 960});
    return true;
  }
  static UI::Modals::TutorialModal* Window(std::string_view id) {
    for (auto* window :
         engine::Engine::Current()->scenes().FindObjectsOfType<UI::Modals::TutorialModal>(false))
      if (window->gameObject().name().starts_with(id)) return window;
    return nullptr;
  }
  UI::Tutorial* Tutorial() { return Engine().scenes().FindObjectOfType<UI::Tutorial>(); }
  UI::Tutorial::Scenario* Scenario(std::string_view name) {
    UI::Tutorial* tutorial = Tutorial();
    if (!tutorial) return nullptr;
    for (auto* scenario : tutorial->Scenarios())
      if (scenario->Name() == name) return scenario;
    return nullptr;
  }
  bool Finished(const std::string& name) {
    return engine::Storage::Prefs().GetInt("tutor_" + name) == 1;
  }
  template <class T>
  std::vector<T*> All() {
    return Engine().scenes().FindObjectsOfType<T>(false);
  }
  static float Scale(std::string_view path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    return object ? object->transform().localScale.get().x : -1.0f;
  }
  static engine::Vector2 Centre(std::string_view path) {
    return testing_support::RectCentre(
        *engine::GameObject::Find(path)->GetComponent<engine::ui::RectTransform>());
  }
  void Press(engine::Vector2 at) {
    engine::Input::State()->PointerDown(0, at);
    StepFrames(1);
  }
  void Release(engine::Vector2 at) {
    engine::Input::State()->PointerUp(0, at);
    StepFrames(1);
  }
  void Tap(engine::Vector2 at) {
    Press(at);
    Release(at);
  }
  /// The path of the one pointer's parent; empty unless exactly one pointer is shown.
  std::string PointerUnder() {
    std::vector<PointerHint*> pointers = All<PointerHint>();
    return pointers.size() == 1 ? pointers.front()->transform().parent()->gameObject().Path()
                                : std::string();
  }
  bool Interstitials() { return Utils::AdsWrapper::Instance()->InterstitialPolicy(); }
  UI::Menu::MenuBodyElements* Elements() {
    engine::GameObject* body = engine::GameObject::Find("/UI/Menu/Bodies/Elements");
    return body ? body->GetComponent<UI::Menu::MenuBodyElements>() : nullptr;
  }
  engine::Vector2 FirstBuyButton() {
    return testing_support::RectCentre(*Elements()->Rows().front()->buySoft->rectTransform());
  }
  /// The tower between the header and the top of the bottom menu, wherever the panel stands.
  static engine::Vector2 Tower() {
    std::array<engine::Vector3, 4> menu, header;
    engine::GameObject::Find("/UI/Menu")
        ->GetComponent<engine::ui::RectTransform>()
        ->GetWorldCorners(menu);
    engine::GameObject::Find("/UI/Header/Bar")
        ->GetComponent<engine::ui::RectTransform>()
        ->GetWorldCorners(header);
    return {(menu[1].x + menu[2].x) / 2, (menu[1].y + header[0].y) / 2};
  }
  /// Taps the tower until the gesture layer has counted `count` taps since the first call.
  bool TapTowerUntil(int count) {
    auto* view = engine::GameObject::Find("/UI/GameplayView")->GetComponent<UI::GameplayView>();
    if (!tapsListening_) {
      view->OnTap().AddListener([this](engine::Vector2) { ++taps_; });
      tapsListening_ = true;
    }
    for (int attempt = 0; taps_ < count && attempt < 20; ++attempt) {
      Tap(Tower());
      RunFor(0.1);
    }
    return taps_ == count;
  }
  int taps_ = 0;
  bool tapsListening_ = false;
};

TEST_F(Scenarios, EveryScenarioStoredFinishedLeavesNoTutorialAfterTheStart) {
  ASSERT_TRUE(Boot());
  EXPECT_TRUE(PumpUntil([this] { return Tutorial() == nullptr; }));
  EXPECT_TRUE(All<PointerHint>().empty());
  EXPECT_EQ(UI::Modals::Modals::Count(), 0);
  EXPECT_EQ(Scale("/UI/Menu/Tabs/Upgrades"), 1.0f);
}

TEST_F(Scenarios, TwoScenariosRunTogetherAndInterstitialsWaitForTheLastOneToEnd) {
  // Two owned buildings with no purchase and no advert: the policy allows interstitials. The
  // goal is told on the newest one, and tapping is taught at any balance.
  Unfinished({"GameGoal", "HowToEarn"});
  EditTutorial("gameGoal", {{"buildingName", "Mill"}});
  EditTutorial("howToEarn",
               {{"moneySoftThreshold", 1000000}, {"moneySoftTooFarThreshold", 2000000}});
  Save(R"("money": [500, 0], "ownedBuildings": ["Cottage", "Mill"])",
       {{"Cottage", {{"Stone", 40}, {"Wood", 30}, {"Roof", 20}}}});
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntil([] { return Window("GameGoal") != nullptr; }, 5.0));
  ASSERT_NE(Scenario("HowToEarn"), nullptr);
  EXPECT_TRUE(Scenario("GameGoal")->IsStarted());
  EXPECT_TRUE(Scenario("HowToEarn")->IsStarted());
  EXPECT_FALSE(Interstitials());
  RunFor(0.6);
  Tap(Centre(Window("GameGoal")->gameObject().FindChild("Panel/Button")->Path()));
  ASSERT_TRUE(RunUntil([this] { return Finished("GameGoal"); }, 2.0));
  RunFor(0.5);
  EXPECT_FALSE(Interstitials()) << "HowToEarn still runs";
  std::vector<PointerHint*> pointers = All<PointerHint>();
  ASSERT_EQ(pointers.size(), 1u) << "the pointer on the tower";
  engine::Ref<PointerHint> pointer(pointers.front());
  EXPECT_TRUE(TapTowerUntil(2));
  EXPECT_FALSE(Finished("HowToEarn"));
  EXPECT_TRUE(TapTowerUntil(3));
  ASSERT_TRUE(RunUntil([this] { return Finished("HowToEarn"); }, 1.0));
  EXPECT_TRUE(Interstitials()) << "the policy decided again once none ran";
  RunFor(0.5);
  EXPECT_FALSE(pointer);
}

TEST_F(Scenarios, HowToEarnEndsAtOnceForTheRich) {
  Unfinished({"HowToEarn"});
  Save(R"("money": [200000, 0], "ownedBuildings": ["Cottage"])");
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntil([this] { return Finished("HowToEarn"); }, 2.0));
  EXPECT_TRUE(All<PointerHint>().empty());
}

TEST_F(Scenarios, HowToEarnWaitsWhileTheBalanceIsInItsRange) {
  Unfinished({"HowToEarn"});
  Save(R"("money": [20, 0], "ownedBuildings": ["Cottage"])");
  ASSERT_TRUE(Boot());
  RunFor(2.0);
  ASSERT_NE(Scenario("HowToEarn"), nullptr);
  EXPECT_FALSE(Scenario("HowToEarn")->IsStarted()) << "20 is within 10 to 100000";
  EXPECT_TRUE(All<PointerHint>().empty());
  // Holding the buy button keeps the balance under 10 (income buys the next step), and the
  // pointer on the tower follows.
  const engine::Vector2 buy = FirstBuyButton();
  Press(buy);
  double lowest = 1e9;
  EXPECT_TRUE(RunUntil(
      [&] {
        lowest = std::min(lowest, Data::Progress::Instance()->GetMoney(Common::Currency::Soft));
        return Scenario("HowToEarn")->IsStarted();
      },
      10.0));
  EXPECT_LT(lowest, 10.0);
  Release(buy);
  EXPECT_TRUE(RunUntil([this] { return All<PointerHint>().size() == 1; }, 1.0));
}

TEST_F(Scenarios, HowToBuildMoreCountsDownTheStepsLeft) {
  Unfinished({"HowToBuildMore"});
  EditTutorial("howToBuildMore", {{"buildingName", "Mill"}, {"stepsCount", 500}});
  Save(R"("money": [1000, 0], "ownedBuildings": ["Cottage", "Mill"])",
       {{"Mill", {{"Stone", 60}, {"Wood", 50}, {"Brick", 10}}}});
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntil([this] { return All<ProgressBubble>().size() == 1; }, 3.0));
  ProgressBubble* bubble = All<ProgressBubble>().front();
  RunFor(0.1);
  EXPECT_EQ(bubble->localizeText->ID(), "Tutorial_HowToBuildMore");
  ASSERT_EQ(bubble->localizeText->Arguments().size(), 1u);
  EXPECT_EQ(bubble->localizeText->Text()->text(), "380 more steps to go");
  EXPECT_NEAR(bubble->Progress(), 0.24f, 1e-6f);
  EXPECT_EQ(Elements()->BestRowBehaviour(), UI::Menu::MenuBodyElements::BestRow::FirstUncomplete);
  EXPECT_EQ(Scale("/UI/Menu/Tabs/Upgrades"), 0.0f) << "the interface waits";
}

TEST_F(Scenarios, OnlyHoldingTheBuyButtonFillsTheHowToBuildBubble) {
  Unfinished({"HowToBuild", "HowToBuildMore"});
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntil([this] { return All<ProgressBubble>().size() == 1; }, 3.0));
  engine::Ref<ProgressBubble> bubble(All<ProgressBubble>().front());
  EXPECT_EQ(bubble->localizeText->ID(), "Tutorial_HowToBuild");
  RunFor(0.6);
  const engine::Vector2 buy = FirstBuyButton();
  for (int tap = 0; tap < 3; ++tap)
    Tap(buy);
  RunFor(0.5);
  EXPECT_EQ(bubble->Progress(), 0.0f) << "taps are not holds";
  Press(buy);
  RunFor(1.0);
  const float afterOne = bubble->Progress();
  EXPECT_GT(afterOne, 0.0f);
  EXPECT_LT(afterOne, 0.1f) << "the rate grows over the first second";
  RunFor(1.0);
  EXPECT_NEAR(bubble->Progress() - afterOne, 0.25f, 0.02f) << "a quarter a second once held";
  ASSERT_TRUE(RunUntil([this] { return Finished("HowToBuild"); }, 5.0));
  Release(buy);
  RunFor(0.5);
  EXPECT_FALSE(bubble);
  EXPECT_TRUE(RunUntil([this] { return Scenario("HowToBuildMore")->IsStarted(); }, 1.0));
}

TEST_F(Scenarios, AnUpgradeBoughtBeforeHowToUpgradeShowsNoPointerAndTheInterfaceAtOnce) {
  Unfinished({"HowToUpgrade"});
  Save(R"("money": [1000, 0], "moneySoftIncrementLevel": 1, "ownedBuildings": ["Cottage"])");
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntil([this] { return Finished("HowToUpgrade"); }, 3.0));
  EXPECT_TRUE(All<PointerHint>().empty());
  for (const std::string& path : UI::Tutorial::InterfacePaths()) {
    if (engine::GameObject::Find(path)) {
      EXPECT_EQ(Scale(path), 1.0f) << path;
    }
  }
}

TEST_F(Scenarios, HowToUpgradePointsAtTheTabThenTheButtonThenBackToTheElements) {
  Unfinished({"HowToUpgrade"});
  Save(R"("money": [100000, 0], "ownedBuildings": ["Cottage"])");
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntil([this] { return All<PointerHint>().size() == 1; }, 3.0));
  auto pointerUnder = [this] { return PointerUnder(); };
  EXPECT_EQ(pointerUnder(), "/UI/Menu/Tabs/Upgrades");
  EXPECT_EQ(Scale("/UI/Menu/Tabs/Upgrades"), 1.0f);
  EXPECT_EQ(Scale("/UI/Menu/ResizerHandle"), 0.0f) << "the rest waits for the end";
  RunFor(0.6);
  Tap(Centre("/UI/Menu/Tabs/Upgrades"));
  const std::string button =
      "/UI/Menu/Bodies/Upgrades/Viewport/Content/MoneySoftIncrement/Actions/Button (Soft)";
  ASSERT_TRUE(RunUntil([&] { return pointerUnder() == button; }, 2.0));
  // Leaving without buying points at the tab again.
  RunFor(0.6);
  Tap(Centre("/UI/Menu/Tabs/Elements"));
  ASSERT_TRUE(RunUntil([&] { return pointerUnder() == "/UI/Menu/Tabs/Upgrades"; }, 2.0));
  RunFor(0.6);
  Tap(Centre("/UI/Menu/Tabs/Upgrades"));
  ASSERT_TRUE(RunUntil([&] { return pointerUnder() == button; }, 2.0));
  RunFor(0.6);
  Tap(Centre(button));
  EXPECT_EQ(Data::Progress::Instance()->MoneySoftIncrementLevel(), 1);
  ASSERT_TRUE(RunUntil([&] { return pointerUnder() == "/UI/Menu/Tabs/Elements"; }, 2.0));
  RunFor(0.6);
  Tap(Centre("/UI/Menu/Tabs/Elements"));
  ASSERT_TRUE(RunUntil([this] { return Finished("HowToUpgrade"); }, 2.0));
  for (const std::string& path : UI::Tutorial::InterfacePaths()) {
    if (engine::GameObject::Find(path)) {
      EXPECT_EQ(Scale(path), 1.0f) << path;
    }
  }
}

TEST_F(Scenarios, HowToUseBoostersOnABuildingAtAFifthRevealsThreeAtOnceAndWaitsForTheRest) {
  Unfinished({"HowToUseBoosters"});
  Save(R"("money": [1000, 0], "ownedBuildings": ["Cottage"])", {{"Cottage", {{"Stone", 18}}}});
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntil([this] { return Scenario("HowToUseBoosters")->IsStarted(); }, 3.0));
  StepFrames(4);
  auto active = [](std::string_view path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    return object && object->transform().localScale.get().x == 1.0f;
  };
  EXPECT_TRUE(active("/UI/GameplayBoosts")) << "the panel";
  EXPECT_TRUE(active("/UI/GameplayBoosts/IncomeRate")) << "above 0.075";
  EXPECT_TRUE(active("/UI/GameplayBoosts/TimeMachine")) << "above 0.15";
  EXPECT_FALSE(active("/UI/GameplayBoosts/Roulette")) << "waits for 0.3";
  EXPECT_EQ(Scale("/UI/Menu/Tabs/Collection"), 0.0f) << "waits for 0.75";
  RunFor(1.0);
  EXPECT_FALSE(active("/UI/GameplayBoosts/Roulette"));
  EXPECT_FALSE(Finished("HowToUseBoosters"));
}

constexpr std::string_view kDecor = "/UI/GameplayView/Decor";

TEST_F(Scenarios, HowToDecorateLeadsFromTheFirstThresholdToAFreeDecorationAndTheRatingWindow) {
  using UI::Modals::DecorModal;
  const size_t listening = DecorModal::OnShow.listenerCount() + DecorModal::OnHide.listenerCount();
  const auto stillListening = [&] {
    return DecorModal::OnShow.listenerCount() + DecorModal::OnHide.listenerCount() - listening;
  };
  Unfinished({"HowToDecorate"});
  Save(R"("money": [1000, 0], "ownedBuildings": ["Cottage"])", {{"Cottage", {{"Stone", 22}}}});
  ASSERT_TRUE(Boot());
  RunFor(1.0);
  EXPECT_EQ(Window("HowToDecorate"), nullptr) << "short of a quarter of the cottage";
  EXPECT_EQ(Scale(kDecor), 0.0f) << "hidden while the lesson runs";
  // Holding the buy button passes the first threshold; the lesson waits for the release.
  const engine::Vector2 buy = FirstBuyButton();
  Press(buy);
  ASSERT_TRUE(
      RunUntil([] { return GameplayController::Instance()->CurrentBuilding()->Step() > 22; }, 3.0));
  RunFor(0.5);
  EXPECT_EQ(Window("HowToDecorate"), nullptr) << "not while the button is held";
  Release(buy);
  ASSERT_TRUE(RunUntil([] { return Window("HowToDecorate") != nullptr; }, 3.0));
  EXPECT_TRUE(All<PointerHint>().empty());
  RunFor(0.6);
  Tap(Centre(Window("HowToDecorate")->gameObject().FindChild("Panel/Button")->Path()));
  ASSERT_TRUE(RunUntil([this] { return PointerUnder() == kDecor; }, 2.0));
  EXPECT_EQ(Scale(kDecor), 1.0f);
  EXPECT_EQ(stillListening(), 2u);

  // A quit in the middle leaves no listener behind, and the next start begins the lesson again.
  Engine().Quit();
  EXPECT_EQ(stillListening(), 0u);
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntil([] { return Window("HowToDecorate") != nullptr; }, 3.0));
  RunFor(0.6);
  Tap(Centre(Window("HowToDecorate")->gameObject().FindChild("Panel/Button")->Path()));
  ASSERT_TRUE(RunUntil([this] { return PointerUnder() == kDecor; }, 2.0));
  RunFor(0.6);
  EXPECT_NEAR(All<PointerHint>().front()->transform().localEulerAngles().z, 25.0f, 0.01f);

  Tap(Centre(kDecor));
  DecorModal* window = Engine().scenes().FindObjectOfType<DecorModal>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->BuildingName(), "Cottage");
  engine::ui::Button* free = window->Items()[0]->OwnForFree();
  ASSERT_TRUE(RunUntil(
      [&] {
        std::vector<PointerHint*> pointers = All<PointerHint>();
        return pointers.size() == 1 &&
               &pointers.front()->transform().parent()->gameObject() == &free->gameObject();
      },
      2.0));
  const auto* rect =
      All<PointerHint>().front()->gameObject().GetComponent<engine::ui::RectTransform>();
  EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.5f, 0.25f));
  EXPECT_EQ(rect->anchorMax(), engine::Vector2(0.5f, 0.25f));
  RunFor(0.6);
  Tap(testing_support::RectCentre(*free->gameObject().GetComponent<engine::ui::RectTransform>()));
  EXPECT_TRUE(Data::Progress::Instance()->IsDecorOwned("Cottage", 0));
  ASSERT_TRUE(RunUntil([] { return UI::Modals::Modals::Count() == 0; }, 2.0));
  RunFor(0.5);
  EXPECT_TRUE(All<PointerHint>().empty());
  EXPECT_EQ(All<UI::Modals::RateUsModal>().size(), 0u) << "a few seconds pass first";
  ASSERT_TRUE(RunUntil([this] { return All<UI::Modals::RateUsModal>().size() == 1; }, 4.0));
  EXPECT_TRUE(Finished("HowToDecorate"));
  EXPECT_TRUE(All<PointerHint>().empty());
  EXPECT_EQ(stillListening(), 0u);
}

TEST_F(Scenarios, HowToDecorateWithoutAPointerForTwoBuildingsAnOwnedDecorationOrARatedPlayer) {
  struct Case {
    const char* name;
    const char* global;
    int decorBits;
    bool rated;
    bool lessonWindow;
    bool ratingWindow;
  };
  const Case cases[] = {
      {"two owned buildings show no decoration pointer",
       R"("money": [1000, 0], "ownedBuildings": ["Cottage", "Mill"])", 0, false, false, false},
      {"an owned decoration goes straight to the rating window",
       R"("money": [1000, 0], "ownedBuildings": ["Cottage"])", 1, false, true, true},
      {"a player who rated gets no rating window",
       R"("money": [1000, 0], "ownedBuildings": ["Cottage"])", 1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new player each time: the last game's writers are done before its files go.
    Engine().Quit();
    ResetEngine(content_.Path());
    std::filesystem::remove_all(data_.Path());
    Unfinished({"HowToDecorate"});
    Save(c.global, {{"Cottage", {{"Stone", 24}}}}, {{"Cottage", c.decorBits}});
    beforeLoad_ = [&c] {
      if (c.rated) UI::Modals::RateUsModal::SetIsRated(true);
    };
    ASSERT_TRUE(Boot());
    bool pointed = false;
    const auto finished = [&] {
      pointed = pointed || !All<PointerHint>().empty();
      return Finished("HowToDecorate");
    };
    if (c.lessonWindow) {
      ASSERT_TRUE(RunUntil([] { return Window("HowToDecorate") != nullptr; }, 3.0));
      EXPECT_EQ(Scale(kDecor), 0.0f);
      RunFor(0.6);
      Tap(Centre(Window("HowToDecorate")->gameObject().FindChild("Panel/Button")->Path()));
    }
    ASSERT_TRUE(RunUntil(finished, 3.0));
    RunFor(0.5);
    finished();
    EXPECT_FALSE(pointed);
    EXPECT_EQ(Scale(kDecor), 1.0f);
    EXPECT_EQ(Window("HowToDecorate"), nullptr);
    EXPECT_EQ(All<UI::Modals::RateUsModal>().size(), c.ratingWindow ? 1u : 0u);
  }
}

}  // namespace
}  // namespace tutorial_test
