// The decoration window in the real game scene against the local services: opened from the
// header's star and the collection's cards, owned through its buttons with pointer events, and
// its ways per building.
#include "ui/overlays/modals/decor_modal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "data/balance/balance.h"
#include "data/balance/building_balance.h"
#include "data/content/buildings.h"
#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/rect_centre.h"
#include "tests/ui/hud/menu/menu_game_fixture.h"
#include "ui/hud/indicators/building_progress_indicator.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body_collection.h"
#include "ui/hud/swarm.h"
#include "ui/overlays/modals/modals.h"
#include "ui/overlays/modals/shop_modal.h"

namespace ui_overlays_test {
namespace {

using Common::Pledge;
using UI::Modals::DecorItem;
using UI::Modals::DecorModal;

class DecorInGame : public gameplay_test::GameOnServices {
 protected:
  DecorInGame() : GameOnServices(10, Clock::System) {}
  bool Boot() {
    return GameOnServices::Boot([this] {
      auto* controller = Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
      return controller && Common::InitFramework::IsInitialized(*controller) &&
             !UI::Modals::Modals::Count();
    });
  }
  static Data::Progress& Progress() { return *Data::Progress::Instance(); }
  /// Every element of the building at `complete` of its steps (rounded up).
  static void Complete(const std::string& building, float complete) {
    const Data::Buildings::BuildingInfo* info = (*Data::Buildings::Instance())[building];
    ASSERT_NE(info, nullptr);
    for (const auto& element : info->elements)
      Progress().SetElementStep(building, element.Element(),
                                static_cast<int32_t>(std::ceil(complete * element.StepsCount())));
    ASSERT_GE(Progress().GetBuildingCompleteProgress(building), complete - 1e-6f);
  }
  void Tap(engine::Component& target) {
    const engine::Vector2 at =
        testing_support::RectCentre(*target.gameObject().GetComponent<engine::ui::RectTransform>());
    engine::Input::State()->PointerDown(0, at);
    StepFrames(2);
    engine::Input::State()->PointerUp(0, at);
    StepFrames(1);
  }
  /// Taps the button at `path` (the header's star by default) and lets the window show.
  DecorModal* Open(std::string_view path = "/UI/Header/Bar/Stars") {
    engine::GameObject* button = engine::GameObject::Find(path);
    if (!button) return nullptr;
    Tap(button->transform());
    DecorModal* window = Engine().scenes().FindObjectOfType<DecorModal>();
    RunFor(0.4);  // the show clip ends
    return window;
  }
  static std::vector<Pledge> Ways(const DecorModal& window) {
    std::vector<Pledge> ways;
    for (DecorItem* item : window.Items())
      ways.push_back(item ? item->Pledge() : Pledge::Star);
    return ways;
  }
  static bool Shown(const engine::ui::Button* button) {
    return button && button->gameObject().activeInHierarchy();
  }
};

TEST_F(DecorInGame, TheStarOpensTheCottageAndAFreeDecorationIsOwnedAtTheTapWhileTheStarFlies) {
  ASSERT_TRUE(Boot());
  Complete("Cottage", 0.5f);
  int badgeHidden = 0;
  const auto token = UI::Indicators::BuildingProgressIndicator::OnDecorModalShown.AddListener(
      [&] { ++badgeHidden; });
  DecorModal* window = Open();
  UI::Indicators::BuildingProgressIndicator::OnDecorModalShown.RemoveListener(token);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(badgeHidden, 1);
  EXPECT_EQ(window->BuildingName(), "Cottage");
  ASSERT_EQ(window->Items().size(), 6u);
  // The first building: all common ones but one are free once reached; two thresholds reached.
  EXPECT_EQ(Ways(*window), (std::vector<Pledge>{Pledge::Free, Pledge::Free, Pledge::None,
                                                Pledge::None, Pledge::None, Pledge::None}));
  DecorItem* special = window->Items()[4];
  EXPECT_EQ(special->transform().GetSiblingIndex(), 0u) << "the special one is listed first";
  EXPECT_EQ(window->decorCount->text(), "0<size=" +
                                            std::to_string(static_cast<int>(std::lround(
                                                window->decorCount->fontSize() * 0.618034f))) +
                                            ">/6</size>");

  DecorItem* first = window->Items()[0];
  ASSERT_TRUE(Shown(first->OwnForFree()));
  EXPECT_FALSE(Shown(first->OwnForAds()));
  log_.Clear();
  Tap(*first->OwnForFree());
  // Owned at the tap; the window takes no more touches and closes half a second later.
  EXPECT_TRUE(Progress().IsDecorOwned("Cottage", 0));
  EXPECT_EQ(Progress().GetDecorCount("Cottage"), 1);
  EXPECT_TRUE(window->IsAnyDecorAdded());
  EXPECT_FALSE(window->IsInteractable());
  StepFrames(1);
  EXPECT_TRUE(UI::Swarm::Instance()->IsFlying()) << "a star flies to the header";
  EXPECT_TRUE(RunUntil([&] { return UI::Modals::Modals::Count() == 0; }, 2.0));
  EXPECT_FALSE(log_.HasPart(engine::LogLevel::Info, "Showing interstitial"))
      << "a window that gave a decoration asks for no interstitial";

  // A quit right after the tap keeps what was owned.
  window = Open();
  ASSERT_NE(window, nullptr);
  Tap(*window->Items()[1]->OwnForFree());
  Engine().Quit();
  ASSERT_TRUE(Boot());
  EXPECT_TRUE(Data::Progress::Instance()->IsDecorOwned("Cottage", 1));
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(DecorInGame, TheGameViewsDecorButtonOpensTheFocusedBuildingBesideTheOtherButtons) {
  ASSERT_TRUE(Boot());
  const std::string decor = "/UI/GameplayView/Decor";
  ASSERT_NE(engine::GameObject::Find(decor), nullptr);
  EXPECT_EQ(engine::GameObject::Find(decor)->transform().localScale.get().x, 1.0f)
      << "shown once the tutorial is done";
  const auto bounds = [](std::string_view path) {
    return testing_support::ScreenRect(
        *engine::GameObject::Find(path)->GetComponent<engine::ui::RectTransform>());
  };
  for (std::string_view other : {"/UI/GameplayView/ObscureToggle", "/UI/GameplayBoosts/Timed",
                                 "/UI/GameplayBoosts/IncomeRate", "/UI/GameplayBoosts/TimeMachine",
                                 "/UI/GameplayBoosts/Roulette", "/UI/Offers", "/UI/Menu"})
    EXPECT_FALSE(bounds(decor).Overlaps(bounds(other))) << other;

  Complete("Cottage", 0.5f);
  DecorModal* window = Open(decor);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->BuildingName(), "Cottage");
  EXPECT_EQ(UI::Modals::Modals::Count(), 1);
  // Under the open window the button takes no tap.
  Open(decor);
  EXPECT_EQ(UI::Modals::Modals::Count(), 1);
}

TEST_F(DecorInGame, ClosingWithoutOwningAsksForAnInterstitialAndAnOwnedOneShowsNoButtons) {
  ASSERT_TRUE(Boot());
  Complete("Cottage", 0.25f);
  Progress().OwnDecor("Cottage", 0);
  DecorModal* window = Open();
  ASSERT_NE(window, nullptr);
  DecorItem* owned = window->Items()[0];
  EXPECT_EQ(owned->Pledge(), Pledge::None);
  EXPECT_TRUE(owned->ownedUI->gameObject().activeInHierarchy());
  EXPECT_FALSE(owned->lockedUI->gameObject().activeInHierarchy());
  for (const engine::ui::Button* button :
       {owned->OwnForFree(), owned->OwnForAds(), owned->OwnForHard()})
    EXPECT_FALSE(Shown(button));
  EXPECT_TRUE(window->Items()[1]->lockedUI->gameObject().activeInHierarchy());
  engine::GameObject* close = window->gameObject().FindChild("Panel/Close");
  ASSERT_NE(close, nullptr);
  log_.Clear();
  Tap(close->transform());
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Info, "Showing interstitial"));
  EXPECT_TRUE(RunUntil([&] { return UI::Modals::Modals::Count() == 0; }, 1.0));
}

TEST_F(DecorInGame, TheSpecialDecorationCostsHardCurrencyAtTheLastThresholdOrOpensTheShop) {
  ASSERT_TRUE(Boot());
  Complete("Cottage", 1.0f);
  Progress().SetMoney(Common::Currency::Hard, 10);
  DecorModal* window = Open();
  ASSERT_NE(window, nullptr);
  DecorItem* special = window->Items()[4];
  ASSERT_EQ(special->Pledge(), Pledge::Hard);
  const int32_t price = (*Data::Balance::Instance())["Cottage"]->SpecialDecorHardPrice();
  EXPECT_EQ(special->BuyHardPrice(), price);
  EXPECT_EQ(special->buyHardPriceText->text(), std::to_string(price));
  Tap(*special->OwnForHard());
  // Short of crystals: the shop opens at them on top, and nothing is owned.
  UI::Modals::ShopModal* shop = UI::Modals::ShopModal::Instance();
  ASSERT_NE(shop, nullptr);
  EXPECT_GT(shop->Canvas()->sortingOrder(), window->Canvas()->sortingOrder());
  EXPECT_FALSE(Progress().IsDecorOwned("Cottage", 4));
  EXPECT_TRUE(window->IsInteractable());
  shop->Hide();
  RunFor(0.5);

  Progress().SetMoney(Common::Currency::Hard, price + 5);
  Tap(*special->OwnForHard());
  EXPECT_TRUE(Progress().IsDecorOwned("Cottage", 4));
  EXPECT_EQ(Progress().GetMoney(Common::Currency::Hard), 5);
}

TEST_F(DecorInGame, WaysFollowTheReachedThresholdsTheBuildingAndTheSpecialPrice) {
  ASSERT_TRUE(Boot());
  const auto F = Pledge::Free, A = Pledge::Ads, H = Pledge::Hard, N = Pledge::None;
  struct Case {
    const char* building;
    float complete;
    std::vector<int32_t> owned;
    std::vector<Pledge> ways;
  };
  // The cottage is the first owned building; the mill is any other. Index 4 is the special one.
  // Owned decorations stay owned from one case to the next.
  const std::vector<Case> cases = {
      {"Cottage", 0.0f, {}, {N, N, N, N, N, N}}, {"Cottage", 0.5f, {}, {F, F, N, N, N, N}},
      {"Cottage", 1.0f, {}, {F, F, F, F, H, N}}, {"Cottage", 1.0f, {0, 4}, {N, F, F, F, N, N}},
      {"Mill", 0.75f, {}, {F, A, A, N, N, N}},   {"Mill", 0.8f, {}, {F, A, A, N, N, N}},
      {"Mill", 1.0f, {1}, {F, N, A, A, H, N}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.building) + " at " + std::to_string(c.complete));
    Complete(c.building, c.complete);
    for (int32_t index : c.owned)
      Progress().OwnDecor(c.building, index);
    DecorModal* window = DecorModal::Show(*(*Data::Buildings::Instance())[c.building]);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Ways(*window), c.ways);
    for (size_t i = 0; i < window->Items().size(); ++i) {
      DecorItem* item = window->Items()[i];
      EXPECT_EQ(Shown(item->OwnForFree()), c.ways[i] == F) << i;
      EXPECT_EQ(Shown(item->OwnForAds()), c.ways[i] == A) << i;
      EXPECT_EQ(Shown(item->OwnForHard()), c.ways[i] == H) << i;
    }
    window->Hide();
    RunFor(0.5);
  }
  // With a special price of 0 the special decoration is not offered at all.
  const auto& mill = (*Data::Balance::Instance())["Mill"];
  mill->specialDecorHardPrice = 0;
  DecorModal* window = DecorModal::Show(*(*Data::Buildings::Instance())["Mill"]);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->Items()[4]->gameObject().activeSelf());
  EXPECT_TRUE(window->Items()[0]->gameObject().activeSelf());
}

}  // namespace
}  // namespace ui_overlays_test

namespace ui_overlays_test {
namespace {

class DecorFromTheCollection : public menu_test::MenuGame {};

TEST_F(DecorFromTheCollection, AnOwnedBuildingsCardOpensItsDecorationWindow) {
  ASSERT_TRUE(Boot([] {
    auto* menu = engine::Engine::Current()->scenes().FindObjectOfType<UI::Menu::Menu>();
    auto* body =
        menu
            ? dynamic_cast<UI::Menu::MenuBodyCollection*>(menu->Body(UI::Menu::TabType::Collection))
            : nullptr;
    return body && !body->Items().empty();
  }));
  ASSERT_NO_FATAL_FAILURE(OpenTab(UI::Menu::TabType::Collection));
  auto* body = Body<UI::Menu::MenuBodyCollection>(UI::Menu::TabType::Collection);
  UI::Menu::MenuItemBuilding* cottage = body->Item("Cottage");
  ASSERT_NE(cottage, nullptr);
  RunFor(1.0);  // the body's own scroll ends
  auto& card = *cottage->gameObject().GetComponent<engine::ui::RectTransform>();
  ScrollIntoView(card, *body->scrollRect);
  Tap(card);
  DecorModal* window = Engine().scenes().FindObjectOfType<DecorModal>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->BuildingName(), "Cottage");
  EXPECT_EQ(window->Items().size(), 6u);
}

}  // namespace
}  // namespace ui_overlays_test
