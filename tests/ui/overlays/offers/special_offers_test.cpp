// Special offers in the game scene against the local services, whose clock the test moves: the
// offer buttons follow their promotions, and the offline-income offer's window shows its
// active look and what it would earn once the offline bank is full.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "foundation/extensions.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/income/income_controller.h"
#include "gameplay/shop/shop_controller.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/rect_centre.h"
#include "ui/hud/loading.h"
#include "ui/overlays/modals/bonus_offline_income_modal.h"
#include "ui/overlays/modals/inapp_boost_purchase_result_modal.h"
#include "ui/overlays/modals/modals.h"
#include "ui/overlays/modals/special_offer_modal.h"
#include "ui/overlays/offers/gameplay_offer_button.h"
#include "ui/overlays/offers/special_offer.h"
#include "ui/overlays/offers/special_offer_elements_visability.h"

namespace ui_overlays_test {
namespace {

using Gameplay::IncomeController;
using UI::SpecialOffers::GameplayOfferButton;
using UI::SpecialOffers::SpecialOffer;
using Visibility = UI::SpecialOffers::SpecialOfferElementsVisability;

constexpr double kHour = 3600.0;

class OffersInGame : public gameplay_test::GameOnServices {
 protected:
  OffersInGame() : GameOnServices(2, Clock::Test) {
    std::ofstream(data_.Path() / "global.slot")
        << "\xEF\xBB\xBF"
        << R"({"version": 6, "money": [1000, 10], "ownedBuildings": ["Cottage"]})";
    std::ofstream(data_.Path() / "Cottage.slot")
        << "\xEF\xBB\xBF"
        << R"({"version": 6, "_elements": [{"e": "Stone", "d": {"step": 10}}]})";
    // A bank of eight hours and an offer that adds one.
    std::ifstream in(content_.Path() / "balance.tsv");
    std::string balance{std::istreambuf_iterator<char>(in), {}};
    const std::string row = "bankTime\t\t\t\t7200";
    const size_t at = balance.find(row);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) balance.replace(at, row.size(), "bankTime\t\t\t\t28800");
    Write("balance.tsv", balance);
    Write("resources/Data/Boosts/OfflineIncome.json",
          R"({"type": "Data.Boosts.OfflineIncome", "category": 4,)"
          R"( "icon": {"asset": "Sprites/Boosts/OfflineIncome"}, "duration": 86400,)"
          R"( "addDuration": 3600})");
  }
  bool Boot() {
    if (!GameOnServices::Boot([this] {
          auto* controller = Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
          IncomeController* income = Income();
          UI::Loading* loading = UI::Loading::Kept();
          return controller && Common::InitFramework::IsInitialized(*controller) && income &&
                 !(loading && loading->gameObject().activeInHierarchy()) &&
                 income->OfflineIncome().IsVerified && Common::SyncTime::IsSynced();
        }))
      return false;
    engine::ui::UIScreen::SetSize({1080, 1920});
    StepFrames(2);
    // The offline bonus window that a return opens goes unclaimed, so the income still waits.
    if (UI::Modals::BonusOfflineIncomeModal* bonus =
            UI::Modals::BonusOfflineIncomeModal::Instance())
      engine::Object::Destroy(&bonus->gameObject());
    StepFrames(1);
    return true;
  }
  IncomeController* Income() { return Engine().scenes().FindObjectOfType<IncomeController>(); }
  GameplayOfferButton* Button(const std::string& name) {
    // A button out of promotion is inactive, which a search by path skips.
    engine::GameObject* offers = Engine().scenes().FindByPath("/UI/Offers");
    engine::Transform* found = offers ? offers->transform().Find(name) : nullptr;
    return found ? found->gameObject().GetComponent<GameplayOfferButton>() : nullptr;
  }
  Gameplay::ShopController::ProductEntity& Product(const std::string& id) {
    for (auto& product : Gameplay::ShopController::Instance()->iapInfos)
      if (product.Id() == id) return product;
    ADD_FAILURE() << "no product " << id;
    return Gameplay::ShopController::Instance()->iapInfos.front();
  }
  void Tap(const engine::GameObject& object) {
    const engine::Vector2 at =
        testing_support::RectCentre(*object.GetComponent<engine::ui::RectTransform>());
    engine::Input::State()->PointerDown(engine::kMousePointerId, at);
    StepFrames(1);
    engine::Input::State()->PointerUp(engine::kMousePointerId, at);
    StepFrames(1);
  }
  /// Quits, and starts again `seconds` later by the server's clock.
  bool ComeBackAfter(double seconds) {
    const double leftAt = Common::SyncTime::SyncedTime();
    Engine().Quit();
    serverTime_ = static_cast<int64_t>(leftAt + seconds);
    return Boot();
  }
};

TEST_F(OffersInGame, TheOfflineOfferLooksActiveOnceTheBankIsFullAndCountsWhatItWouldEarn) {
  ASSERT_TRUE(Boot());
  GameplayOfferButton* button = Button("TimeMachine");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->gameObject().activeSelf()) << "hidden until its promotion starts";
  Product("idletower.timemachine").StartPromo();
  EXPECT_TRUE(button->gameObject().activeSelf());
  EXPECT_TRUE(button->IsActivatable());
  EXPECT_FALSE(Button("Starter")->gameObject().activeSelf());

  struct Away {
    double hours;  ///< Since the first start.
    Visibility::Preset preset;
    double earningHours;  ///< Of offline income the offer shows; 0: the time away.
  };
  const Away cases[] = {{2, Visibility::Preset::Default, 0},
                        {10, Visibility::Preset::ActiveOffer, 9}};
  const double start = Data::Progress::Instance()->OfflineIncomeStartTime();
  double away = 0;
  for (const Away& c : cases) {
    SCOPED_TRACE(std::to_string(c.hours) + " h away");
    ASSERT_TRUE(ComeBackAfter(c.hours * kHour - away));
    away = c.hours * kHour;
    // The offline income waits for the player, so the time away stands.
    ASSERT_DOUBLE_EQ(Data::Progress::Instance()->OfflineIncomeStartTime(), start);
    ASSERT_DOUBLE_EQ(Income()->FullOfflineTime(), 8 * kHour);
    GameplayOfferButton* again = Button("TimeMachine");
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->gameObject().activeSelf());
    Tap(again->gameObject());
    Visibility* view = Engine().scenes().FindObjectOfType<Visibility>();
    ASSERT_NE(view, nullptr) << "the touch opened the offer's window";
    EXPECT_EQ(view->Applied(), c.preset);
    const double elapsed = Common::SyncTime::SyncedTime() - start;
    ASSERT_GE(elapsed, c.hours * kHour);
    const double counted = c.earningHours > 0 ? c.earningHours * kHour : elapsed;
    EXPECT_EQ(view->offerBenefits->text(),
              Common::Extensions::ToPostfixNotation(Income()->GetIncomeForDuration(counted, true)));
    engine::Transform* full = view->transform().Find("Benefits/Full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->gameObject().activeSelf(), c.preset == Visibility::Preset::ActiveOffer);
    // One line per boost of the product.
    SpecialOffer* offer = Engine().scenes().FindObjectOfType<SpecialOffer>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->SpawnedBonuses().size(), Product("idletower.timemachine").Content().size());
  }
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(OffersInGame, BuyingFromTheOfferWindowEndsThePromotionAndTheWindowShowsItWasBought) {
  ASSERT_TRUE(Boot());
  Gameplay::ShopController::ProductEntity& starter = Product("idletower.starter");
  starter.StartPromo();
  GameplayOfferButton* button = Button("Starter");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->gameObject().activeSelf());
  Tap(button->gameObject());
  UI::Modals::SpecialOfferModal* window =
      Engine().scenes().FindObjectOfType<UI::Modals::SpecialOfferModal>();
  ASSERT_NE(window, nullptr);
  SpecialOffer* offer = window->gameObject().GetComponentInChildren<SpecialOffer>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->SpawnedBonuses().size(), starter.Content().size());
  ASSERT_NE(offer->shopButton, nullptr);
  EXPECT_EQ(offer->shopButton->ProductId(), "idletower.starter");
  int completed = 0;
  offer->onPurchaseCompleted.AddListener([&] { ++completed; });
  RunFor(0.5);

  // A delivery while the window is open (a purchase finished elsewhere): the bought look.
  engine::Transform* bought = window->transform().Find("Panel/Bought");
  ASSERT_NE(bought, nullptr);
  EXPECT_FALSE(bought->gameObject().activeSelf());
  ASSERT_TRUE(Gameplay::ShopController::Instance()->Purchase("idletower.starter"));
  ASSERT_TRUE(Pump([&] { return completed > 0; }));
  EXPECT_TRUE(starter.IsPromoFinished());
  EXPECT_TRUE(bought->gameObject().activeSelf());
  EXPECT_FALSE(offer->shopButton->gameObject().activeSelf());
  RunFor(1.0);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(button->gameObject().activeSelf()) << "no offer once it was bought";

  // The grant's result windows and the offer window close.
  for (auto* result :
       Engine().scenes().FindObjectsOfType<UI::Modals::InappBoostPurchaseResultModal>())
    result->Hide();
  window->Hide();
  RunFor(1.0);
  ASSERT_EQ(UI::Modals::Modals::Count(), 0);

  // Bought from the window itself: its buy button closes it.
  Gameplay::ShopController::ProductEntity& timeMachine = Product("idletower.timemachine");
  timeMachine.StartPromo();
  Tap(Button("TimeMachine")->gameObject());
  window = Engine().scenes().FindObjectOfType<UI::Modals::SpecialOfferModal>();
  ASSERT_NE(window, nullptr);
  RunFor(0.5);
  offer = window->gameObject().GetComponentInChildren<SpecialOffer>();
  const engine::Ref<UI::Modals::SpecialOfferModal> held(window);
  Tap(offer->shopButton->gameObject());
  EXPECT_TRUE(window->IsHiding());
  ASSERT_TRUE(Pump([&] { return timeMachine.IsPromoFinished(); }));
  EXPECT_FALSE(held);
  EXPECT_FALSE(Button("TimeMachine")->gameObject().activeSelf());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ui_overlays_test
