/*
 * Checks how the income controller turns building steps, boosts and decorations into income for
 * play, taps and absence. The fixture creates the controller without initialising it, so a test
 * can set up progress and the clock first and either call single calculations or start the
 * payments with Init. Offline results depend on the saved start time, the synchronised clock and
 * the controller's boost bonuses, so these are set before a calculation is requested. Each offline
 * result raised through the event is collected in one list, which tests clear to isolate a step.
 */
#include "gameplay/income/income_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/balance/balance.h"
#include "data/content/boosts/passive_income.h"
#include "engine/core/game_object.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"
#include "tests/gameplay/economy_content.h"

namespace gameplay_test {
namespace {

using Common::Pledge;
using Common::SyncTime;
using engine::LogLevel;
using Gameplay::BoostsController;
using Gameplay::IncomeController;

// The start time that progress holds until a game has had one written. It is an absolute marker,
// so it must not be added to the current time.
constexpr double kFresh = 2147483647.0;

class IncomeControllerTest : public EconomyContent {
 protected:
  IncomeControllerTest() {
    Start();
    boosts_ = engine::GameObject::Create("BoostsController").AddComponent<BoostsController>();
    // Boosts are ready before the income controller exists, so tests can activate them at once.
    boosts_->Init(&Progress());
    income_ = engine::GameObject::Create("IncomeController").AddComponent<IncomeController>();
    income_->OnOfflineIncomeChanged.AddListener(
        [this](IncomeController::OfflineIncomeInfo info) { raised_.push_back(info); });
  }

  /// Gamma alone, with one Stone step: 1/32 a second, 1/64 a second offline.
  void OwnGammaOnly() {
    // The multipliers are updated after the owned list is replaced, because they are computed from
    // that list. Rates that are powers of two keep the expected amounts exact in floating point.
    Progress().CurrentState()->Global().ownedBuildings = {"Gamma"};
    Data::Balance::Instance()->UpdateMultipliers(Progress().OwnedBuildings());
    Progress().SetElementStep("Gamma", Stone(), 1);
  }
  void Activate(const std::string& name) {
    Data::Boosts::Boost* boost = nullptr;
    ASSERT_TRUE(boosts_->TryGet(name, boost));
    boosts_->Activate(boost, Pledge::Free);
  }

  BoostsController* boosts_ = nullptr;
  IncomeController* income_ = nullptr;
  std::vector<IncomeController::OfflineIncomeInfo> raised_;
};

TEST_F(IncomeControllerTest, OfflineIncomeFollowsTheAbsence) {
  struct Case {
    const char* name;
    double start;  ///< Saved offline start, relative to now (kFresh: a fresh game).
    bool advert;   ///< An advert started just before.
    bool withBoost;
    double amount;
    double duration;
  };
  // Gamma earns 1/64 a second offline; the bank time is 3600 s (+1800 with the boost).
  const std::vector<Case> cases = {
      {"fresh game", kFresh, false, false, 0, 0},
      {"59 s", -59, false, false, 0, 0},
      {"60 s is below 1", -60, false, false, 0, 0},
      {"64 s is exactly 1", -64, false, false, 0, 0},
      {"89 s after an advert", -89, true, false, 0, 0},
      {"89 s", -89, false, false, 89.0 / 64, 89},
      {"3 h is cut to the bank time", -3 * 3600, false, false, 3600.0 / 64, 3600},
      {"3 h with the boost", -3 * 3600, false, true, 5400.0 / 64, 5400},
  };
  SyncClock(true);
  OwnGammaOnly();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one controller, so boosts, the advert window and the start time are all
    // reset in each pass. None of these resets may raise the event, since exactly one raise is
    // expected after the update.
    raised_.clear();
    Progress().RemoveBoosts();
    if (c.withBoost) Activate("Offline");
    income_->OnTemporalBoostsChanged(Progress().TemporalBoosts());
    income_->StopOfflineIgnoreCulldown();
    if (c.advert) income_->StartOfflineIgnoreCooldown();
    SyncTime::SetSyncedTime(kSyncedStart);
    // The fresh marker is stored as it is; other starts are offsets from the synchronised time.
    Progress().SetOfflineIncomeStartTime(c.start == kFresh ? kFresh : kSyncedStart + c.start);
    income_->UpdateOfflineIncome();
    ASSERT_EQ(raised_.size(), 1u);
    const IncomeController::OfflineIncomeInfo& info = raised_[0];
    EXPECT_DOUBLE_EQ(info.Amount, c.amount);
    EXPECT_DOUBLE_EQ(info.Duration, c.duration);
    EXPECT_TRUE(info.IsVerified);
    EXPECT_DOUBLE_EQ(info.CalculationTime, kSyncedStart);
    // Nothing to claim moves the start time to now; a pending amount keeps it.
    EXPECT_DOUBLE_EQ(Progress().OfflineIncomeStartTime(),
                     c.amount > 1 ? kSyncedStart + c.start : kSyncedStart);
    EXPECT_EQ(income_->OfflineIncome().IsAny(), c.amount > 1);
  }
  EXPECT_TRUE(log_.HasPart(LogLevel::Info, "Offline income is ("));
}

// The ignored absence is 90 s while the window is open and 60 s otherwise. The two runs bracket
// its end: still open after 145.5 s, closed 0.3 s later.
TEST_F(IncomeControllerTest, TheAdvertIgnoreWindowLasts145Seconds) {
  income_->StartOfflineIgnoreCooldown();
  EXPECT_EQ(income_->OfflineIgnoreDuration(), 90);
  RunFor(145.5, 0.1);
  EXPECT_EQ(income_->OfflineIgnoreDuration(), 90);
  RunFor(0.3, 0.1);
  EXPECT_EQ(income_->OfflineIgnoreDuration(), 60);
}

TEST_F(IncomeControllerTest, IncomeRateBoostsMultiplyOnlineAndTapIncomeButNotOffline) {
  SyncClock(true);
  Progress().SetElementStep("Alpha", Stone(), 2);  // 2 a second
  // Two running at once (activation would queue the second behind the first).
  SyncTime::SetSyncedTime(kSyncedStart);
  const double end = kSyncedStart + 600;
  // The list is handed over directly, bypassing the activation queue. Both boosts started a second
  // ago and end later, so they count as running and their factors multiply: 2 x 3 = 6.
  income_->OnTemporalBoostsChanged(
      {{Data::Boosts::BoostType::IncomeRate, "IncomeX2", kSyncedStart - 1, end},
       {Data::Boosts::BoostType::IncomeRate, "IncomeX3", kSyncedStart - 1, end}});
  EXPECT_DOUBLE_EQ(income_->BonusRate(), 6.0);
  EXPECT_TRUE(log_.Has(LogLevel::Info, " bonusRate 1->6 bonusOfflineTime 0->0 using 2 boosts"));
  EXPECT_DOUBLE_EQ(income_->GetIncomePerSecond("Alpha", true), 12.0);
  EXPECT_DOUBLE_EQ(income_->GetIncomePerSecond("Alpha", false), 2.0);
  // Ten seconds online pay 2 x 6 x 10 = 120. Offline the base rate is halved and the boosts are
  // left out: 2 x 0.5 x 10 = 10.
  EXPECT_DOUBLE_EQ(income_->GetIncomeForDuration(10, false), 120.0);
  EXPECT_DOUBLE_EQ(income_->GetIncomeForDuration(10, true), 10.0);
  // A tap pays Alpha's first increment value (5) times the boosts and the rate.
  const double soft = Soft();
  int taps = 0;
  income_->OnIncrementIncome.AddListener([&] { ++taps; });
  // 5 for the increment, times 6 for the boosts, times the rate 2 passed in, makes 60. The return
  // value is the amount that was added to the balance.
  EXPECT_DOUBLE_EQ(income_->ApplyIncrementIncome(2.0), 60.0);
  EXPECT_DOUBLE_EQ(Soft(), soft + 60.0);
  EXPECT_EQ(taps, 1);
}

TEST_F(IncomeControllerTest, OwnedDecorationsMultiplyTheBuildingsIncome) {
  Progress().SetElementStep("Alpha", Stone(), 3);
  Progress().SetElementStep("Alpha", Wood(), 1);  // 3 x 1 + 1 x 2 = 5 a second
  EXPECT_DOUBLE_EQ(income_->GetIncomePerSecond("Alpha", false), 5.0);
  Progress().OwnDecor("Alpha", 0);
  Progress().OwnDecor("Alpha", 2);
  // The factors of owned decorations multiply each other: 1 for decoration 0 and 3 for decoration
  // 2 turn 5 into 15. Decoration 6, owned below, leaves the result unchanged.
  EXPECT_DOUBLE_EQ(income_->GetIncomePerSecond("Alpha", false), 5.0 * 1 * 3);
  Progress().OwnDecor("Alpha", 6);
  EXPECT_DOUBLE_EQ(income_->GetIncomePerSecond("Alpha", false), 15.0);
}

TEST_F(IncomeControllerTest, OverflowingIncomeIsClampedNeverInfinite) {
  Progress().SetElementStep("Alpha", Stone(), 10);
  const double most = std::numeric_limits<double>::max();
  // Ten a second over the largest double would overflow to infinity, so the result is held at that
  // largest value. A duration that is not a number counts as 0.
  EXPECT_DOUBLE_EQ(income_->GetIncomeForDuration(most, false), most);
  EXPECT_DOUBLE_EQ(income_->GetIncomeForDuration(most, true), most);
  EXPECT_DOUBLE_EQ(income_->GetIncomeForDuration(std::nan(""), false), 0.0);
  EXPECT_DOUBLE_EQ(income_->ApplyOnlineIncome("Alpha", most), most);
  // An infinite balance could never be brought back by spending, so the sum must stay finite as
  // well.
  EXPECT_TRUE(std::isfinite(Soft()));
}

TEST_F(IncomeControllerTest, OnlineIncomeIsPaidEveryPeriodFromTheStartAndMovesTheStartTime) {
  SyncClock(true);
  SyncTime::SetSyncedTime(kSyncedStart);
  // A pending offline amount would hold the start time in place. Ten seconds earns none, so the
  // payments are free to move it.
  Progress().SetOfflineIncomeStartTime(kSyncedStart - 10);  // too short to earn
  Progress().SetElementStep("Alpha", Stone(), 4);
  int payments = 0;
  income_->OnOnlineIncome.AddListener([&] { ++payments; });
  const double soft = Soft();
  int reports = 0;
  income_->OnInitialized().AddListener([&] { ++reports; });
  income_->Init();
  // A second Init must do nothing: one report and one payment show that no second payment loop was
  // started.
  income_->Init();
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(payments, 1);
  EXPECT_DOUBLE_EQ(Soft(), soft + 4);
  // The first payment came at once in Init; three more at one second intervals make 4 payments of
  // 4, or 16.
  RunFor(3.0, 0.25);
  EXPECT_EQ(payments, 4);
  EXPECT_DOUBLE_EQ(Soft(), soft + 16);
  EXPECT_NEAR(Progress().OfflineIncomeStartTime(), kSyncedStart + 3.0, 0.3);
  // A pause stops the payments; resuming starts a new session.
  Engine().SetPaused(true);
  RunFor(5.0, 0.25);
  EXPECT_EQ(payments, 4);
  Engine().SetPaused(false);
  // Checked without running a frame: resuming pays immediately, just as Init does, and the 5
  // paused seconds are not made up.
  EXPECT_EQ(payments, 5);
}

TEST_F(IncomeControllerTest, UnsynchronisedIncomeIsUnverifiedKeepsTheStartAndIsRecomputedAtSync) {
  SyncClock(false);
  ASSERT_FALSE(SyncTime::IsSynced());
  Progress().SetElementStep("Alpha", Stone(), 1);  // 0.5 a second offline
  // The device clock reads far ahead of the saved start.
  SyncTime::SetSyncedTime(kSyncedStart + 7200);
  Progress().SetOfflineIncomeStartTime(kSyncedStart - 600);
  income_->Init();
  ASSERT_FALSE(raised_.empty());
  EXPECT_FALSE(raised_.back().IsVerified);
  EXPECT_DOUBLE_EQ(raised_.back().Amount, 3600 * 0.5);
  RunFor(3.0, 0.25);
  // Never written from an unsynchronised clock.
  EXPECT_DOUBLE_EQ(Progress().OfflineIncomeStartTime(), kSyncedStart - 600);

  // The server says the absence was 600 s: the income is computed again, verified.
  raised_.clear();
  Progress().SetOfflineIncomeStartTime(kSyncedStart - 600);
  // Synchronising brings the clock back to the base time, so the absence is 600 s and the amount
  // falls from 1800 to about 300.
  SyncClock(true);
  ASSERT_EQ(raised_.size(), 1u);
  EXPECT_TRUE(raised_[0].IsVerified);
  EXPECT_NEAR(raised_[0].Amount, 600 * 0.5, 0.5);
  // Once only.
  raised_.clear();
  // The recalculation belongs to the first synchronisation. Repeating it would offer the same
  // income again.
  SyncClock(true);
  EXPECT_TRUE(raised_.empty());
}

TEST_F(IncomeControllerTest, AFreshGameOnAnUnsynchronisedClockWaitsForTheSyncToSetTheStart) {
  SyncClock(false);
  income_->Init();
  // Init leaves the fresh marker alone, since a start taken from an unsynchronised clock could
  // later give a false absence.
  EXPECT_DOUBLE_EQ(Progress().OfflineIncomeStartTime(), kFresh);
  SyncClock(true);
  EXPECT_NEAR(Progress().OfflineIncomeStartTime(), kSyncedStart, 1.0);
}

TEST_F(IncomeControllerTest, ClaimingClearsThePendingIncomeAndTheTextFormShowsIt) {
  SyncClock(true);
  Progress().SetElementStep("Alpha", Stone(), 2);
  SyncTime::SetSyncedTime(kSyncedStart);
  Progress().SetOfflineIncomeStartTime(kSyncedStart - 1200);
  income_->UpdateOfflineIncome();
  // Two steps earn 1 a second offline, so 1200 s gives 1200, printed as 1.2a, and 20 minutes; True
  // marks a verified result.
  EXPECT_EQ(income_->OfflineIncome().ToString(), "(1.2a / 20Minute [True])");
  // Claiming moves the start to now, so the same absence cannot be earned twice, and raises a zero
  // amount so that listeners drop the offer.
  income_->MarkOfflineIncomeReceived();
  EXPECT_FALSE(income_->OfflineIncome().IsAny());
  EXPECT_DOUBLE_EQ(Progress().OfflineIncomeStartTime(), kSyncedStart);
  EXPECT_DOUBLE_EQ(raised_.back().Amount, 0.0);
}

TEST_F(IncomeControllerTest, PassiveIncomeBoostsReadTheirAmountFromTheController) {
  Progress().SetElementStep("Alpha", Wood(), 3);  // 6 a second, 3 offline
  Data::Boosts::PassiveIncome* passive = nullptr;
  ASSERT_TRUE(boosts_->TryGet("Passive", passive));
  EXPECT_DOUBLE_EQ(passive->MoneySoftAmount(), 180.0);
  // Destruction takes effect at once, so the next read finds no controller. The boost looks its
  // income up at each read and then reports 0 instead of a remembered 180.
  engine::Object::DestroyImmediate(&income_->gameObject());
  EXPECT_DOUBLE_EQ(passive->MoneySoftAmount(), 0.0);
}

}  // namespace
}  // namespace gameplay_test
