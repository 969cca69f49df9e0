// The shop tab and the boosts panel in the real game scene against the local services, touched
// through pointer events only: the header's crystals open the shop, a product is bought through
// the store stand-in, and the panel's buttons hand their boosts on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/progress/progress.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "foundation/init/init_framework.h"
#include "gameplay/boosts/boosts_controller.h"
#include "gameplay/shop/shop_controller.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/rect_centre.h"
#include "tests/ui/hud/menu/menu_game_fixture.h"
#include "ui/hud/boosts/gameplay_boost_button.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body.h"
#include "ui/hud/menu/shop_button.h"

namespace menu_test {
namespace {

using Common::Currency;
using Common::Pledge;

class ShopInGame : public gameplay_test::GameOnServices {
 protected:
  ShopInGame() : GameOnServices(10, Clock::System) {}
  ~ShopInGame() override { Gameplay::BoostsController::ShowBoostModal = {}; }

  UI::Menu::Menu* GetMenu() { return Engine().scenes().FindObjectOfType<UI::Menu::Menu>(); }
  bool Boot() {
    if (!GameOnServices::Boot([this] {
          auto* controller = Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
          return controller && Common::InitFramework::IsInitialized(*controller) && GetMenu() &&
                 GetMenu()->Body(UI::Menu::TabType::Shop) &&
                 Common::InitFramework::IsInitialized(*Gameplay::ShopController::Instance());
        }))
      return false;
    engine::ui::UIScreen::SetSize({540, 960});
    RunFor(0.5);  // the panel settles on its preset
    return true;
  }
  engine::GameObject& At(const std::string& path) {
    engine::GameObject* found = Engine().scenes().FindByPath(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  void Tap(const std::string& path) {
    const engine::Vector2 at =
        testing_support::RectCentre(*At(path).GetComponent<engine::ui::RectTransform>());
    engine::Input::State()->PointerDown(0, at);
    StepFrames(1);
    engine::Input::State()->PointerUp(0, at);
    StepFrames(1);
  }
};

TEST_F(ShopInGame, TheHeadersCrystalsOpenTheShopWhereAProductIsBoughtThroughTheStore) {
  ASSERT_TRUE(Boot());
  Tap("/UI/Header/Bar/Hard");
  StepFrames(30);
  ASSERT_NE(GetMenu()->SelectedTab(), nullptr);
  EXPECT_EQ(GetMenu()->SelectedTab()->Type(), UI::Menu::TabType::Shop);
  const std::string section = "/UI/Menu/Bodies/Shop/Content/ShopSection (ZeltaManager)";
  ASSERT_TRUE(At(section).activeInHierarchy());

  auto* first = At(section + "/Product1").GetComponent<UI::ShopButton>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ProductId(), "idletower.hard.small");
  EXPECT_EQ(first->price->text(), "€1.99");
  EXPECT_TRUE(first->Button()->interactable());
  Data::Progress& progress = *Data::Progress::Instance();
  const double hard = progress.GetMoney(Currency::Hard);
  Tap(section + "/Product1/Buy");
  ASSERT_TRUE(RunUntil([&] { return progress.GetMoney(Currency::Hard) > hard; }, 5.0));
  EXPECT_DOUBLE_EQ(progress.GetMoney(Currency::Hard), hard + 50) << "the crystal pack's 50";
}

TEST_F(ShopInGame, ThePanelsButtonsHandTheirBoostsToTheBoostWindow) {
  ASSERT_TRUE(Boot());
  std::vector<std::pair<std::string, Pledge>> shown;
  Gameplay::BoostsController::ShowBoostModal = [&](Data::Boosts::Boost& boost, Pledge cause) {
    shown.emplace_back(boost.name(), cause);
  };
  for (const char* name : {"IncomeRate", "TimeMachine", "Roulette"}) {
    auto* button = At(std::string("/UI/GameplayBoosts/") + name)
                       .GetComponent<UI::Boosts::GameplayBoostButton>();
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->Activatable()) << name << ": a new player may use it";
  }
  Tap("/UI/GameplayBoosts/IncomeRate");
  Tap("/UI/GameplayBoosts/TimeMachine");
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, Pledge>>{{"IncomeRate", Pledge::None},
                                                                {"TimeMachine", Pledge::None}}));
}

class ShopCardsInGame : public MenuGame {
 protected:
  ~ShopCardsInGame() override { Gameplay::BoostsController::ShowBoostModal = {}; }
};

// A card takes the touch anywhere, not only on its price button: a player taps its title.
TEST_F(ShopCardsInGame, ABoostCardAnswersATapOnItsTitle) {
  ASSERT_TRUE(Boot([this] { return Body<UI::Menu::MenuBody>(UI::Menu::TabType::Shop); }));
  std::vector<Pledge> shown;
  Gameplay::BoostsController::ShowBoostModal = [&](Data::Boosts::Boost&, Pledge cause) {
    shown.push_back(cause);
  };
  Data::Progress& progress = *Data::Progress::Instance();
  progress.AddMoney(Currency::Hard, 100);
  ASSERT_NO_FATAL_FAILURE(OpenTab(UI::Menu::TabType::Shop));
  engine::GameObject* shop = Engine().scenes().FindByPath("/UI/Menu/Bodies/Shop");
  engine::GameObject* card =
      Engine().scenes().FindByPath("/UI/Menu/Bodies/Shop/Content/MoneySoftForHard");
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(card, nullptr);
  auto& title =
      *card->transform().Find("Title")->gameObject().GetComponent<engine::ui::RectTransform>();
  ScrollIntoView(title, *shop->GetComponent<engine::ui::ScrollRect>());
  const double hard = progress.GetMoney(Currency::Hard);
  Tap(title);
  EXPECT_EQ(shown, std::vector<Pledge>{Pledge::Hard});
  EXPECT_DOUBLE_EQ(progress.GetMoney(Currency::Hard), hard - 10) << "its price, paid at the tap";
}

}  // namespace
}  // namespace menu_test
