// The bonus windows from the game's own templates, in the game booted against the local
// services (their clock moved by the test), pressed through pointer events: the multipliers,
// the hard offer's rest until local midnight over a restart, the offline income's records,
// an hour away, and the mill's start bonus over a scene reload.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "data/balance/balance.h"
#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/ui/rect_transform.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/income/income_controller.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/services/recording_sdk.h"
#include "tests/support/rect_centre.h"
#include "ui/hud/swarm.h"
#include "ui/overlays/modals/bonus_new_building_modal.h"
#include "ui/overlays/modals/bonus_offline_income_modal.h"
#include "ui/overlays/modals/rate_us_modal.h"
#include "ui/overlays/modals/shop_modal.h"

namespace ui_overlays_test {
namespace {

using Gameplay::GameplayController;
using Gameplay::IncomeController;
using UI::Modals::BonusModals;
using UI::Modals::BonusNewBuildingModal;
using UI::Modals::BonusOfflineIncomeModal;
using UI::Modals::RateUsModal;
using OfflineIncomeInfo = IncomeController::OfflineIncomeInfo;

class BonusGame : public gameplay_test::GameOnServices {
 protected:
  BonusGame() : GameOnServices(2, Clock::Test) { WriteSlots(R"("Cottage")", 10); }
  void WriteSlots(const std::string& owned, int32_t stoneSteps) {
    std::ofstream(data_.Path() / "global.slot")
        << "\xEF\xBB\xBF"
        << R"({"version": 6, "money": [1000, 100], "ownedBuildings": [)" << owned << "]}";
    std::ofstream(data_.Path() / "Cottage.slot")
        << "\xEF\xBB\xBF"
        << R"({"version": 6, "_elements": [{"e": "Stone", "d": {"step": )" << stoneSteps << "}}]}";
  }
  bool Boot() {
    return GameOnServices::Boot([this] { return Started(); });
  }
  bool Started() {
    auto* controller = Engine().scenes().FindObjectOfType<GameplayController>();
    return controller && Common::InitFramework::IsInitialized(*controller);
  }
  /// Booted, synchronised, and with no income paid meanwhile.
  bool BootQuiet() {
    if (!Boot() || !Pump([] { return Common::SyncTime::IsSynced(); })) return false;
    IncomeController::Instance()->IsActive = false;
    return true;
  }
  static Data::Progress& Progress() { return *Data::Progress::Instance(); }
  static double Soft() { return Progress().GetMoney(Common::Currency::Soft); }
  static double Hard() { return Progress().GetMoney(Common::Currency::Hard); }
  /// A press and release on the element, as a finger does.
  void Tap(engine::Component& element) {
    const engine::Vector2 at = testing_support::RectCentre(
        *element.gameObject().GetComponent<engine::ui::RectTransform>());
    engine::Input::State()->PointerDown(0, at);
    StepFrames(2);
    engine::Input::State()->PointerUp(0, at);
    StepFrames(1);
  }
  template <class W>
  static engine::Component& Claim(W& window) {
    return *window.gameObject()
                .transform()
                .Find("Panel/ClaimButton")
                ->gameObject()
                .template GetComponent<engine::ui::Button>();
  }
  /// Shown, its show animation over.
  template <class W>
  bool Settle(W* window) {
    StepFrames(30);
    return window != nullptr;
  }
};

TEST_F(BonusGame, ClaimingPaysOnceWithTheMultiplierReachedAndASwarm) {
  services_test::RecordingSdk sdk;
  WriteSlots(R"("Cottage", "Mill")", 10);
  ASSERT_TRUE(BootQuiet());
  const double price = Data::Balance::Instance()->MoneyHardMultiplyIncomeBonus();
  enum class Way { Claim, Advert, AdvertFailed, Hard, HardShort };
  struct Row {
    const char* name;
    Way way;
    double hard;
    double factor;
    bool staysOpen;
  };
  const Row rows[] = {
      {"claim without a multiplier", Way::Claim, 100, 1, false},
      {"an advert watched to its end", Way::Advert, 100, 2, false},
      {"an advert closed early", Way::AdvertFailed, 100, 0, true},
      {"hard currency", Way::Hard, price, 5, false},
      {"hard currency short", Way::HardShort, price - 1, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Storage::Prefs().SetString(BonusModals::keyMultiplierTimer, "");
    Progress().SetMoney(Common::Currency::Hard, row.hard);
    const double soft = Soft();
    BonusNewBuildingModal* window = BonusNewBuildingModal::Show("Mill");
    ASSERT_TRUE(Settle(window));
    const engine::Ref<BonusNewBuildingModal> held(window);
    const double amount = window->bonusAmount;
    ASSERT_GT(amount, 1.0);
    EXPECT_EQ(window->adsMultiplierText->text(), "Claim x2");
    EXPECT_EQ(window->hardMultiplierText->text(), "Claim x5");
    EXPECT_EQ(window->hardPrice->text(), std::to_string(static_cast<int>(price)));
    switch (row.way) {
      case Way::Claim:
        Tap(Claim(*window));
        break;
      case Way::Advert:
      case Way::AdvertFailed:
        Tap(*window->adsButton);
        ASSERT_TRUE(sdk.onWatchCompleted) << "the advert shows";
        // Closed early, the advert never reports its end.
        if (row.way == Way::Advert) sdk.onWatchCompleted();
        break;
      case Way::Hard:
      case Way::HardShort:
        Tap(*window->hardButton);
        break;
    }
    StepFrames(2);
    EXPECT_EQ(static_cast<bool>(held) && !held->IsHiding(), row.staysOpen);
    UI::Modals::ShopModal* shop = UI::Modals::ShopModal::Instance();
    EXPECT_EQ(shop != nullptr, row.way == Way::HardShort) << "the gem shop when short";
    if (shop) {
      const engine::Ref<UI::Modals::ShopModal> shopHeld(shop);
      shop->Hide();
      ASSERT_TRUE(RunUntil([&] { return !shopHeld; }));
    }
    if (row.staysOpen) {
      EXPECT_EQ(Soft(), soft) << "nothing paid while the window is open";
      EXPECT_EQ(Hard(), row.hard);
      Tap(Claim(*window));
      EXPECT_DOUBLE_EQ(Soft(), soft + amount) << "then claimed once, without a multiplier";
    } else {
      EXPECT_DOUBLE_EQ(Soft(), soft + amount * row.factor);
      EXPECT_EQ(Hard(), row.way == Way::Hard ? 0 : row.hard);
    }
    EXPECT_GT(UI::Swarm::Instance()->ActiveBeesCount(), 0) << "a swarm flies";
    EXPECT_TRUE(log_.HasPart(engine::LogLevel::Info, "BonusNewBuildingModal: "));
    ASSERT_TRUE(RunUntil([&] { return !held; }));
    EXPECT_DOUBLE_EQ(Soft(), soft + amount * (row.staysOpen ? 1 : row.factor)) << "paid once";
    sdk.onWatchCompleted = {};
    sdk.onClose = {};
  }

  // A negative amount pays nothing.
  const double soft = Soft();
  BonusNewBuildingModal* window = BonusNewBuildingModal::Show("Mill");
  ASSERT_TRUE(Settle(window));
  window->Init(-50);
  Tap(Claim(*window));
  EXPECT_EQ(Soft(), soft);
}

TEST_F(BonusGame, TheHardOfferRestsUntilLocalMidnightForEveryBonusWindowAlsoOverARestart) {
  ASSERT_TRUE(BootQuiet());
  const double price = Data::Balance::Instance()->MoneyHardMultiplyIncomeBonus();
  Progress().SetMoney(Common::Currency::Hard, 2 * price);
  BonusNewBuildingModal* first = BonusNewBuildingModal::Show("Mill");
  ASSERT_TRUE(Settle(first));
  ASSERT_TRUE(first->hardButton->interactable());
  const double paidAt = Common::SyncTime::SyncedTime();
  Tap(*first->hardButton);
  const double restsUntil = BonusModals::MultiplierCooldownEnds();
  EXPECT_NEAR(restsUntil,
              paidAt + BonusModals::SecondsToNextLocalMidnight(Common::SyncTime::DeviceTime()), 2);
  RunFor(1.0);

  // The offline window shares the rest.
  OfflineIncomeInfo income;
  income.Amount = 500;
  income.Duration = 900;
  income.IsVerified = true;
  BonusOfflineIncomeModal* offline = BonusOfflineIncomeModal::Show(income);
  ASSERT_TRUE(Settle(offline));
  EXPECT_FALSE(offline->hardButton->interactable());
  EXPECT_TRUE(offline->adsButton->interactable());
  EXPECT_TRUE(offline->multiplierTimer->IsRunning());
  Tap(*offline->hardButton);
  EXPECT_EQ(Hard(), price) << "a resting offer takes nothing";
  Tap(Claim(*offline));
  Engine().Quit();

  // After a restart, still resting; once the clock reaches the moment, offered again.
  ASSERT_TRUE(BootQuiet());
  BonusNewBuildingModal* later = BonusNewBuildingModal::Show("Mill");
  ASSERT_TRUE(Settle(later));
  EXPECT_FALSE(later->hardButton->interactable());
  serverTime_ = static_cast<int64_t>(std::ceil(restsUntil)) + 1;
  ASSERT_TRUE(Pump([&] { return later->hardButton->interactable(); }))
      << "the timer's time-out brings the offer back";
  EXPECT_TRUE(BonusModals::MultiplierCooldownIsDone());
}

TEST(BonusModalsMidnight, SecondsToTheNextLocalMidnight) {
  const char* saved = std::getenv("TZ");
  const std::string before = saved ? saved : "";
  struct Row {
    const char* zone;
    double now;
    double seconds;
  };
  // 1800000000 is 2027-01-15 08:00:00 UTC.
  const Row rows[] = {
      {"UTC0", 1800000000, 16 * 3600},
      {"UTC0", 1800000000 + 0.25, 16 * 3600 - 0.25},
      {"<+03>-3", 1800000000, 13 * 3600},
      {"<-05>5", 1800000000, 21 * 3600},
      {"UTC0", 1800000000 + 16 * 3600, 24 * 3600},
      {"UTC0", 1800000000 + 16 * 3600 - 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.zone) + " " + std::to_string(row.now));
    setenv("TZ", row.zone, 1);
    tzset();
    EXPECT_DOUBLE_EQ(BonusModals::SecondsToNextLocalMidnight(row.now), row.seconds);
  }
  if (saved)
    setenv("TZ", before.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(BonusGame, AnUnverifiedRecordNeverReplacesAVerifiedOneAndOffersNoMultiplier) {
  ASSERT_TRUE(BootQuiet());
  const auto info = [](double amount, bool verified) {
    OfflineIncomeInfo income;
    income.Amount = amount;
    income.Duration = 600;
    income.IsVerified = verified;
    return income;
  };
  EXPECT_EQ(BonusOfflineIncomeModal::Show(info(1, true)), nullptr) << "1 or less opens nothing";
  struct Row {
    const char* name;
    bool shownVerified;
    bool incomingVerified;
    bool replaced;
  };
  const Row rows[] = {
      {"verified, then unverified", true, false, false},
      {"unverified, then verified", false, true, true},
      {"unverified, then unverified", false, false, true},
      {"verified, then verified", true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    BonusOfflineIncomeModal* window = BonusOfflineIncomeModal::Show(info(300, row.shownVerified));
    ASSERT_TRUE(Settle(window));
    EXPECT_EQ(window->adsButton->interactable(), row.shownVerified);
    EXPECT_EQ(window->hardButton->interactable(), row.shownVerified);
    EXPECT_EQ(BonusOfflineIncomeModal::Show(info(700, row.incomingVerified)), window)
        << "the open window is reused";
    const bool verified = row.replaced ? row.incomingVerified : row.shownVerified;
    EXPECT_EQ(window->OfflineIncome().Amount, row.replaced ? 700 : 300);
    EXPECT_EQ(window->bonusAmountText->text(), row.replaced ? "700" : "300");
    EXPECT_EQ(window->adsButton->interactable(), verified);
    EXPECT_EQ(window->closeHintLocalizeText->ID(),
              verified ? "Button_Claim_Hint" : "Button_Close_Hint");
    const double soft = Soft();
    const engine::Ref<BonusOfflineIncomeModal> held(window);
    Tap(Claim(*window));
    EXPECT_EQ(Soft(), soft + (verified ? window->OfflineIncome().Amount : 0))
        << "an unverified income pays nothing";
    ASSERT_TRUE(RunUntil([&] { return !held; }));
    EXPECT_EQ(BonusOfflineIncomeModal::Instance(), nullptr);
  }
}

TEST_F(BonusGame, AnHourAwayOpensTheOfflineWindowOnTheNextStartAndClaimingPaysWithASwarm) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(Pump([] { return Common::SyncTime::IsSynced(); }));
  RunFor(2.0);
  EXPECT_EQ(BonusOfflineIncomeModal::Instance(), nullptr);
  const double leftAt = Common::SyncTime::SyncedTime();
  Engine().Quit();

  serverTime_ = static_cast<int64_t>(leftAt) + 3600;
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(Pump([] {
    const BonusOfflineIncomeModal* window = BonusOfflineIncomeModal::Instance();
    return window && window->OfflineIncome().IsVerified;
  }));
  StepFrames(30);
  BonusOfflineIncomeModal* window = BonusOfflineIncomeModal::Instance();
  IncomeController* income = IncomeController::Instance();
  const double full = income->FullOfflineTime();
  EXPECT_NEAR(window->OfflineIncome().Duration, std::min(3600.0, full), 3.0);
  EXPECT_EQ(window->timeMax->text(), Common::Extensions::ToTimeShort(full));
  EXPECT_EQ(window->timeCur->text(),
            Common::Extensions::ToTimeShort(window->OfflineIncome().Duration));
  EXPECT_TRUE(window->adsButton->interactable());
  income->IsActive = false;
  const double amount = window->OfflineIncome().Amount;
  const double soft = Soft();
  Tap(Claim(*window));
  EXPECT_DOUBLE_EQ(Soft(), soft + amount);
  EXPECT_GT(UI::Swarm::Instance()->ActiveBeesCount(), 0);
  EXPECT_FALSE(income->OfflineIncome().IsAny()) << "claimed";
  EXPECT_NEAR(Progress().OfflineIncomeStartTime(), Common::SyncTime::SyncedTime(), 2.0);
}

TEST_F(BonusGame, OwningTheMillOpensItsBonusWindowOnceAlsoOverASceneReload) {
  WriteSlots(R"("Cottage")", 40);
  ASSERT_TRUE(BootQuiet());
  int opened = 0;
  const auto token =
      BonusNewBuildingModal::OnShow.AddListener([&](BonusNewBuildingModal*) { ++opened; });
  int rated = 0;
  const auto ratingToken = RateUsModal::OnShow.AddListener([&](RateUsModal*) { ++rated; });
  Progress().OwnBuilding("Mill");
  StepFrames(2);
  ASSERT_EQ(opened, 1);
  BonusNewBuildingModal* window = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    window = Engine().scenes().FindObjectOfType<BonusNewBuildingModal>();
    return window != nullptr;
  }));
  EXPECT_EQ(window->BuildingName(), "Mill");
  EXPECT_DOUBLE_EQ(window->bonusAmount, (*Data::Balance::Instance())["Mill"]->StartBonusSoft());
  StepFrames(30);
  const double soft = Soft();
  Tap(Claim(*window));
  EXPECT_DOUBLE_EQ(Soft(), soft + window->bonusAmount);

  // The game scene again, as after a save conflict: the new controller listens once.
  auto* gameplay = Engine().scenes().FindObjectOfType<GameplayController>();
  const std::string scene = gameplay->gameObject().scene()->path();
  ASSERT_TRUE(Engine().scenes().LoadScene(scene));
  ASSERT_TRUE(Pump([&] {
    auto* again = Engine().scenes().FindObjectOfType<GameplayController>();
    return again && again != gameplay && Common::InitFramework::IsInitialized(*again);
  }));
  StepFrames(10);
  EXPECT_EQ(opened, 1) << "no second window for the mill";
  EXPECT_EQ(rated, 0) << "no rating window with two buildings";
  Progress().OwnBuilding("Lighthouse");
  StepFrames(2);
  EXPECT_EQ(opened, 2) << "one window for the next building";
  BonusNewBuildingModal* third = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    third = Engine().scenes().FindObjectOfType<BonusNewBuildingModal>();
    return third != nullptr;
  }));
  StepFrames(30);
  Tap(Claim(*third));
  EXPECT_EQ(rated, 1) << "the rating window from the third building on";
  BonusNewBuildingModal::OnShow.RemoveListener(token);
  RateUsModal::OnShow.RemoveListener(ratingToken);
}

}  // namespace
}  // namespace ui_overlays_test
