// The elements tab in the real game scene, touched through pointer events: a step the player
// cannot afford, the steps a building could not place given back, the completion reward claimed
// with a swarm, and the one row the minimised menu keeps.
#include <gtest/gtest.h>

#include <string>

#include "data/balance/balance.h"
#include "data/balance/building_balance.h"
#include "data/balance/element_balance.h"
#include "data/content/element.h"
#include "data/progress/progress.h"
#include "tests/ui/hud/menu/menu_game_fixture.h"
#include "ui/hud/menu/menu_body_elements.h"
#include "ui/hud/swarm.h"
#include "ui/hud/widgets/miss_note.h"

namespace menu_test {
namespace {

using BestRow = UI::Menu::MenuBodyElements::BestRow;
using Common::Currency;
using UI::Menu::MenuBodyElements;
using UI::Menu::MenuBodyRowElement;
using UI::Menu::TabType;

class ElementsInGame : public MenuGame {
 protected:
  MenuBodyElements* Elements() { return Body<MenuBodyElements>(TabType::Elements); }
  bool Boot() {
    return MenuGame::Boot([this] { return Elements() && !Elements()->Rows().empty(); });
  }
  MenuBodyRowElement& Row(const std::string& element) {
    for (const auto& row : Elements()->Rows())
      if (row->GetElement()->name() == element) return *row;
    ADD_FAILURE() << element;
    return *Elements()->Rows().front();
  }
  const Data::balance::ElementBalance& Balance(const MenuBodyRowElement& row) {
    return *(*(*Data::Balance::Instance())["Cottage"])[row.GetElement()];
  }
  /// The elements tab's badge as the player reads it.
  std::string Badge() {
    engine::GameObject* badge = Engine().scenes().FindByPath("/UI/Menu/Tabs/Elements/Badge");
    if (!badge || !badge->activeInHierarchy()) return "";
    return badge->GetComponent<Common::UI::MissNote>()->countLabel->text();
  }
  /// Drags the panel's handle to the bottom of the screen: the menu snaps to its smallest size.
  void Minimise() {
    engine::GameObject* handle = Engine().scenes().FindByPath("/UI/Menu/ResizerHandle");
    ASSERT_NE(handle, nullptr);
    engine::Vector2 at =
        testing_support::RectCentre(*handle->GetComponent<engine::ui::RectTransform>());
    engine::Input::State()->PointerDown(0, at);
    StepFrames(1);
    for (int i = 0; i < 10; ++i) {
      at.y -= 60;
      engine::Input::State()->PointerMove(0, at);
      StepFrames(1);
    }
    engine::Input::State()->PointerUp(0, at);
    RunFor(1.0);
    ASSERT_TRUE(GetMenu()->IsMinimized());
  }
  std::vector<std::string> VisibleRows() {
    std::vector<std::string> visible;
    for (const auto& row : Elements()->Rows())
      if (row->gameObject().activeSelf()) visible.push_back(row->GetElement()->name());
    return visible;
  }
};

TEST_F(ElementsInGame, AStepOneCoinShortCannotBeBoughtUntilTheCoinArrives) {
  ASSERT_TRUE(Boot());
  Data::Progress& progress = *Data::Progress::Instance();
  MenuBodyRowElement& stone = Row("Stone");
  const double price = Balance(stone).GetPrice(0);
  progress.SetMoney(Currency::Soft, price - 1);
  StepFrames(1);
  EXPECT_TRUE(stone.buySoft->gameObject().activeSelf());
  EXPECT_FALSE(stone.buySoft->Interactable());
  EXPECT_FALSE(stone.Interactable);
  EXPECT_EQ(Badge(), "") << "no row can buy";
  engine::Input::State()->PointerDown(0,
                                      testing_support::RectCentre(*stone.buySoft->rectTransform()));
  RunFor(0.5);
  engine::Input::State()->PointerUp(0,
                                    testing_support::RectCentre(*stone.buySoft->rectTransform()));
  StepFrames(2);
  EXPECT_EQ(stone.CurrentStep(), 0);
  EXPECT_DOUBLE_EQ(progress.GetMoney(Currency::Soft), price - 1);

  progress.AddMoney(Currency::Soft, 1);
  StepFrames(1);
  EXPECT_TRUE(stone.buySoft->Interactable());
  EXPECT_TRUE(stone.Interactable);
  EXPECT_EQ(Badge(), "1");
}

TEST_F(ElementsInGame, StepsTheBuildingCouldNotPlaceAreGivenBack) {
  WriteSave(R"({"version": 6, "money": [100000, 10], "ownedBuildings": ["Cottage"]})",
            {{"Cottage", R"({"version": 6, "_elements": [{"e": "Stone", "d": {"step": 39}}]})"}});
  ASSERT_TRUE(Boot());
  Data::Progress& progress = *Data::Progress::Instance();
  MenuBodyRowElement& stone = Row("Stone");
  ASSERT_EQ(stone.CurrentStep(), 39);
  const double before = progress.GetMoney(Currency::Soft);
  const double oneStep = Balance(stone).GetPrice(39, 1);
  ASSERT_GT(Balance(stone).GetPrice(39, 3), oneStep);
  // A long frame after the press asks for three steps at once; one is left to place.
  const engine::Vector2 at = testing_support::RectCentre(*stone.buySoft->rectTransform());
  engine::Input::State()->PointerDown(0, at);
  StepFrames(1);
  StepFrames(1, 0.5);
  engine::Input::State()->PointerUp(0, at);
  StepFrames(2);
  EXPECT_EQ(progress.GetElementStep("Cottage", stone.GetElement()), 40);
  EXPECT_NEAR(before - progress.GetMoney(Currency::Soft), oneStep, 1e-9 * oneStep)
      << "only the step placed is paid for";
  EXPECT_FALSE(stone.buySoft->gameObject().activeSelf());
  EXPECT_TRUE(stone.claimRewardButton->gameObject().activeSelf());
  EXPECT_FALSE(GetMenu()->IsUIBusy());
}

TEST_F(ElementsInGame, TheMinimisedMenuKeepsTheUnclaimedRewardThenTheCheapestStep) {
  WriteSave(R"({"version": 6, "money": [1000, 10], "ownedBuildings": ["Cottage"]})",
            {{"Cottage", R"({"version": 6, "_elements": [{"e": "Roof", "d": {"step": 20}}]})"}});
  ASSERT_TRUE(Boot());
  ASSERT_NO_FATAL_FAILURE(Minimise());
  Data::Progress& progress = *Data::Progress::Instance();
  // The finished roof waits for its reward, though stone is cheaper.
  EXPECT_EQ(VisibleRows(), std::vector<std::string>{"Roof"});
  MenuBodyRowElement& roof = Row("Roof");
  EXPECT_TRUE(roof.claimRewardButton->gameObject().activeInHierarchy());
  EXPECT_TRUE(roof.rewardContent->activeSelf());
  EXPECT_FALSE(roof.profitContent->activeSelf());
  const double hard = progress.GetMoney(Currency::Hard);

  Tap(*roof.claimRewardButton->gameObject().GetComponent<engine::ui::RectTransform>());
  EXPECT_TRUE(progress.GetElementRewardStatus("Cottage", roof.GetElement()));
  EXPECT_DOUBLE_EQ(progress.GetMoney(Currency::Hard), hard + roof.rewardValue.Count);
  EXPECT_TRUE(UI::Swarm::Instance()->IsFlying()) << "the reward flies to the header";
  EXPECT_TRUE(log_.Has(
      engine::LogLevel::Info,
      "[Roof] is Done! " + std::to_string(roof.rewardValue.Count) + " Hard is added as a reward"));
  EXPECT_FALSE(roof.claimRewardButton->gameObject().activeSelf());
  EXPECT_FALSE(roof.rewardContent->activeSelf());
  EXPECT_EQ(Elements()->Rows().back().Get(), &roof) << "finished and claimed go last";
  EXPECT_EQ(VisibleRows(), std::vector<std::string>{"Stone"}) << "the cheapest step";

  // The tutorial's rule: the first unfinished row in list order.
  Elements()->SetBestRowBehaviour(BestRow::FirstUncomplete);
  EXPECT_EQ(VisibleRows(), std::vector<std::string>{"Stone"});
}

TEST_F(ElementsInGame, AFinishedCottageMinimisedKeepsItsLastRow) {
  WriteFinishedCottage();
  ASSERT_TRUE(Boot());
  ASSERT_NO_FATAL_FAILURE(Minimise());
  const std::string last = Elements()->Rows().back()->GetElement()->name();
  for (BestRow rule : {BestRow::FirstUncomplete, BestRow::FirstCheapestOrUnrewarded}) {
    Elements()->SetBestRowBehaviour(rule);
    EXPECT_EQ(VisibleRows(), std::vector<std::string>{last}) << static_cast<int>(rule);
  }
}

}  // namespace
}  // namespace menu_test
