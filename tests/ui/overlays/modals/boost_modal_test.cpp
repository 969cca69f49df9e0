// The boost windows in the real game scene against the local services, touched through pointer
// events: which ways a boost offers, when it is activated, and which window each boost opens.
#include "ui/overlays/modals/boost_modal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/content/boosts/passive_income.h"
#include "foundation/extensions.h"
#include "foundation/localisation/localizator.h"
#include "gameplay/shop/shop_controller.h"
#include "services/ads/ads_wrapper.h"
#include "tests/ui/overlays/modals/boost_windows.h"
#include "ui/hud/boosts/boost_usage_timer.h"
#include "ui/overlays/modals/boost_passive_income_modal.h"
#include "ui/overlays/modals/inapp_boost_purchase_result_modal.h"
#include "ui/overlays/modals/shop_modal.h"

namespace ui_overlays_test {
namespace {

using UI::Modals::BoostModal;
using UI::Modals::BoostPassiveIncomeModal;

TEST_F(BoostWindows, TheFreeWayComesFirstThenOnlyThePaidWays) {
  ASSERT_TRUE(Boot());
  Data::Boosts::Boost* income = Boost("IncomeRate");
  ASSERT_NE(income, nullptr);
  auto* window = Interact<BoostModal>("IncomeRate");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->gameObject().name(), "BoostModal(0)") << "no template of its own";
  EXPECT_TRUE(Shown(window->activateForFree.Get()));
  EXPECT_FALSE(Shown(window->activateForAds.Get()));
  EXPECT_FALSE(Shown(window->activateForHard.Get()));
  EXPECT_FALSE(Shown(window->claim.Get()));
  EXPECT_FALSE(window->tokensCountLabel->gameObject().activeSelf());
  EXPECT_EQ(window->title->text(), income->ModalTitle());

  // The free way activates when the window closes, and it closes at once.
  Tap(window->activateForFree.Get());
  ASSERT_TRUE(Closed());
  EXPECT_TRUE(Running(BoostType::IncomeRate));
  EXPECT_EQ(Usage(income)->GetCount(Pledge::Free), 1);

  window = Interact<BoostModal>("IncomeRate");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(Shown(window->activateForFree.Get()));
  EXPECT_TRUE(Shown(window->activateForAds.Get()));
  EXPECT_TRUE(Shown(window->activateForHard.Get()));
  EXPECT_TRUE(window->activateForAds->interactable());
  // After an advert the next one waits for the advert cooldown, counted down on the button.
  Usage(income)->Use(Pledge::Ads);
  Controller().CheckActivatables();
  StepFrames(2);
  EXPECT_FALSE(window->activateForAds->interactable());
  auto* timer = window->gameObject().GetComponent<UI::Boosts::BoostUsageTimer>();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->IsRunning());
  EXPECT_TRUE(timer->timerUI->activeInHierarchy());
  // Closing without a way activates nothing.
  engine::GameObject* close = window->gameObject().FindChild("Panel/Close");
  ASSERT_NE(close, nullptr);
  Tap(*close->GetComponent<engine::ui::RectTransform>());
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Usage(income)->GetCount(Pledge::Free), 1);
  EXPECT_EQ(Usage(income)->GetCount(Pledge::Hard), 0);
}

TEST_F(BoostWindows, OnlyTokensOfTheBoostsOwnTypePayForIt) {
  ASSERT_TRUE(Boot());
  Progress().AddBoostTokens(BoostType::IncomeRate, 1);
  auto* window = Interact<BoostModal>("IncomeRate");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Shown(window->activateForFree.Get()));
  EXPECT_TRUE(window->tokensCountLabel->gameObject().activeInHierarchy());
  EXPECT_EQ(window->tokensCountLabel->text(), "(1)");
  EXPECT_EQ(window->FreeActivationCause(), Pledge::Token);
  // Tokens of another type leave the label and the way alone.
  Progress().AddBoostTokens(BoostType::OfflineIncome, 5);
  EXPECT_EQ(window->tokensCountLabel->text(), "(1)");
  EXPECT_EQ(window->FreeActivationCause(), Pledge::Token);

  Tap(window->activateForFree.Get());
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Progress().GetBoostTokens(BoostType::IncomeRate), 0);
  EXPECT_EQ(Progress().GetBoostTokens(BoostType::OfflineIncome), 5);
  EXPECT_EQ(Usage(Boost("IncomeRate"))->GetCount(Pledge::Token), 1);
  EXPECT_TRUE(Running(BoostType::IncomeRate));
}

TEST_F(BoostWindows, HardCurrencyActivatesAtThePaymentAndClosingAddsNothing) {
  ASSERT_TRUE(Boot());
  Data::Boosts::Boost* income = Boost("IncomeRate");
  Usage(income)->Use(Pledge::Free);
  const double hard = Progress().GetMoney(Currency::Hard);
  Progress().TryPayMoney(Currency::Hard, hard);

  auto* window = Interact<BoostModal>("IncomeRate");
  ASSERT_NE(window, nullptr);
  ASSERT_GT(window->activateForHardPriceAmount, 0);
  // Short of hard currency: the shop opens, nothing is chosen.
  Tap(window->activateForHard.Get());
  UI::Modals::ShopModal* shop = UI::Modals::ShopModal::Instance();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(UI::Modals::Modals::Stack().back().Get(), shop->Canvas()) << "on top";
  EXPECT_FALSE(window->IsActivated());
  EXPECT_TRUE(Shown(window->activateForHard.Get()));
  shop->Hide();
  StepFrames(30);

  Progress().AddMoney(Currency::Hard, 100);
  Tap(window->activateForHard.Get());
  EXPECT_DOUBLE_EQ(Progress().GetMoney(Currency::Hard), 100 - window->activateForHardPriceAmount);
  // Paid, so held already: a quit now would lose nothing.
  EXPECT_TRUE(Running(BoostType::IncomeRate));
  EXPECT_TRUE(window->IsActivatedWithController());
  EXPECT_EQ(Usage(income)->GetCount(Pledge::Hard), 1);
  EXPECT_FALSE(Shown(window->activateForAds.Get()));
  EXPECT_FALSE(Shown(window->activateForHard.Get()));
  EXPECT_TRUE(Shown(window->claim.Get()));
  Tap(window->claim.Get());
  ASSERT_TRUE(Closed());
  EXPECT_EQ(Usage(income)->GetCount(Pledge::Hard), 1);
}

TEST_F(BoostWindows, AWindowOpenedAlreadyPaidHoldsTheBoostAtOnceAndShowsOnlyItsClaim) {
  ASSERT_TRUE(Boot());
  const double soft = Progress().GetMoney(Currency::Soft);
  auto* window = Interact<BoostPassiveIncomeModal>("MoneySoft", Pledge::Ads);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsActivatedWithController());
  EXPECT_GT(Progress().GetMoney(Currency::Soft), soft);
  EXPECT_TRUE(Shown(window->claim.Get()));
  for (auto* offer :
       {window->activateForFree.Get(), window->activateForAds.Get(), window->activateForHard.Get()})
    EXPECT_FALSE(Shown(offer));
  const double paid = Progress().GetMoney(Currency::Soft);
  Tap(window->claim.Get());
  ASSERT_TRUE(Closed());
  EXPECT_DOUBLE_EQ(Progress().GetMoney(Currency::Soft), paid);
  EXPECT_EQ(Usage(Boost("MoneySoft"))->GetCount(Pledge::Ads), 1);
}

TEST_F(BoostWindows, EachBoostTypeOpensItsOwnTemplateOrTheDefaultOne) {
  ASSERT_TRUE(Boot());
  struct Case {
    std::string boost;
    std::string window;  ///< The template's root name.
  };
  const std::vector<Case> cases = {{"IncomeRate", "BoostModal"},
                                   {"OfflineIncome", "BoostModal"},
                                   {"HardPack", "BoostModal"},
                                   {"RemoveAds", "BoostRemoveAdsModal"},
                                   {"MoneySoft", "BoostPassiveIncomeModal"},
                                   {"TimeMachine", "BoostPassiveIncomeModal"},
                                   {"Roulette", "BoostRouletteModal"}};
  for (const Case& c : cases) {
    BoostsController::Interact(Boost(c.boost), Pledge::None);
    StepFrames(2);
    ASSERT_EQ(UI::Modals::Modals::Count(), 1) << c.boost;
    engine::ui::Canvas* canvas = UI::Modals::Modals::Stack().back().Get();
    EXPECT_EQ(canvas->gameObject().name(), c.window + "(0)") << c.boost;
    if (c.window == "BoostPassiveIncomeModal") {
      auto* passive = canvas->gameObject().GetComponent<BoostPassiveIncomeModal>();
      ASSERT_NE(passive, nullptr);
      EXPECT_EQ(passive->Boost(), Boost(c.boost)) << "the window holds its boost";
    }
    engine::Object::Destroy(&canvas->gameObject());
    StepFrames(1);
  }
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(BoostWindows, ThePassiveIncomeAdvertGrantsTheBiggerBoost) {
  ASSERT_TRUE(Boot());
  auto* money = static_cast<Data::Boosts::PassiveIncome*>(Boost("MoneySoft"));
  Usage(money)->Use(Pledge::Free);
  auto* window = Interact<BoostPassiveIncomeModal>("MoneySoft");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsFreeAvailable()) << "its free cooldown runs";
  EXPECT_TRUE(Shown(window->activateForAds.Get()));
  EXPECT_TRUE(Shown(window->activateForHard.Get()));
  EXPECT_EQ(window->activateForAdsProfit->text(), "Claim x2");
  EXPECT_EQ(window->activateForHardProfit->text(), "Claim x5");

  const double granted = window->adsBoostOverride->MoneySoftAmount();
  ASSERT_GT(granted, money->MoneySoftAmount());
  ASSERT_TRUE(Pump([] { return Utils::AdsWrapper::Instance()->IsRewardedVideoAvailable(); }));
  const double soft = Progress().GetMoney(Currency::Soft);
  Tap(window->activateForAds.Get());
  ASSERT_TRUE(WatchAdvert());
  ASSERT_TRUE(PlayUntil([window] { return window->IsActivated(); }, 5.0));
  EXPECT_EQ(window->Boost(), window->adsBoostOverride.Get());
  // The bigger boost, beside the few seconds of online income the advert took.
  const double paid = Progress().GetMoney(Currency::Soft);
  EXPECT_NEAR(paid - soft, granted, granted * 0.01);
  EXPECT_TRUE(Shown(window->claim.Get()));
  Tap(window->claim.Get());
  ASSERT_TRUE(Closed());
  EXPECT_NEAR(Progress().GetMoney(Currency::Soft), paid, granted * 0.001) << "nothing more";
}

TEST_F(BoostWindows, TheGameScreensBoostButtonOpensTheBoostsOwnWindow) {
  ASSERT_TRUE(Boot());
  // The time machine's button on the game screen: its own window, free for a new player.
  Tap(*Engine()
           .scenes()
           .FindByPath("/UI/GameplayBoosts/TimeMachine")
           ->GetComponent<engine::ui::RectTransform>());
  StepFrames(20);
  auto* machine = Open<BoostPassiveIncomeModal>();
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->Boost(), Boost("TimeMachine"));
  const double soft = Progress().GetMoney(Currency::Soft);
  const double amount = machine->Boost()->MoneySoftAmount();
  Tap(machine->activateForFree.Get());
  ASSERT_TRUE(Closed());
  EXPECT_NEAR(Progress().GetMoney(Currency::Soft) - soft, amount, amount * 0.01);
}

TEST_F(BoostWindows, ThePurchaseResultShowsTheBoughtBoostAndGrantsNothingMore) {
  ASSERT_TRUE(Boot());
  const Gameplay::ShopController::ProductEntity* product = nullptr;
  ASSERT_TRUE(Gameplay::ShopController::Instance()->TryGet("idletower.timemachine", product));
  ASSERT_TRUE(Gameplay::ShopController::ShowPurchaseResultModal);
  struct Case {
    std::string boost;
    bool plus;
  };
  for (const Case& c : std::vector<Case>{{"OfflineIncome", true}, {"HardPack", false}}) {
    const double hard = Progress().GetMoney(Currency::Hard);
    const size_t running = Progress().TemporalBoosts().size();
    Gameplay::ShopController::ShowPurchaseResultModal(*product, *Boost(c.boost));
    StepFrames(20);
    auto* window = Open<UI::Modals::InappBoostPurchaseResultModal>();
    ASSERT_NE(window, nullptr) << c.boost;
    EXPECT_EQ(window->bodyPlus->activeSelf(), c.plus) << c.boost;
    EXPECT_EQ(window->bodyIcon->gameObject().activeSelf(), c.plus) << c.boost;
    if (c.plus) {
      EXPECT_EQ(window->body->text(), Common::Extensions::ToTimeShort(7200));
      EXPECT_NE(window->bodyIcon->sprite(), nullptr);
    }
    // Without its own key the title is the boost's own; the hard pack has a key of its type.
    if (c.plus)
      EXPECT_EQ(window->title->text(), Boost(c.boost)->ModalTitle());
    else
      EXPECT_EQ(window->title->text(), Tolvenex::Localizator::ToLocalized(
                                           "InappBoostPurchaseResultModal_MoneyHard_Title"));
    EXPECT_EQ(window->icon->sprite(), product->Icon()) << "the product's icon first";
    Tap(window->claimButton.Get());
    ASSERT_TRUE(Closed()) << c.boost;
    EXPECT_DOUBLE_EQ(Progress().GetMoney(Currency::Hard), hard) << c.boost;
    EXPECT_EQ(Progress().TemporalBoosts().size(), running) << c.boost;
  }
}

TEST_F(BoostWindows, ABoughtPackShowsItsResultWindowAndItsClaimAddsNothing) {
  ASSERT_TRUE(Boot());
  Tap(*Engine()
           .scenes()
           .FindByPath("/UI/Header/Bar/Hard")
           ->GetComponent<engine::ui::RectTransform>());
  StepFrames(30);
  engine::GameObject* buy = Engine().scenes().FindByPath(
      "/UI/Menu/Bodies/Shop/Content/ShopSection (ZeltaManager)/Product1/Buy");
  ASSERT_NE(buy, nullptr);
  ASSERT_TRUE(buy->activeInHierarchy());
  const double hard = Progress().GetMoney(Currency::Hard);
  Tap(*buy->GetComponent<engine::ui::RectTransform>());
  ASSERT_TRUE(RunUntil([&] { return Open<UI::Modals::InappBoostPurchaseResultModal>(); }, 5.0));
  auto* result = Open<UI::Modals::InappBoostPurchaseResultModal>();
  EXPECT_EQ(result->GetBoost(), Boost("HardPack"));
  EXPECT_DOUBLE_EQ(Progress().GetMoney(Currency::Hard), hard + 50) << "granted by the purchase";
  StepFrames(20);
  Tap(result->claimButton.Get());
  ASSERT_TRUE(Closed());
  EXPECT_DOUBLE_EQ(Progress().GetMoney(Currency::Hard), hard + 50) << "nothing more at the claim";
}

}  // namespace
}  // namespace ui_overlays_test
