/*
 * Drives BoostsController through activation, cooldowns, tokens, modal windows and start-up, on
 * top of the shared economy content. The fixture fills in the cooldown tables and activates the
 * controller; tests that touch progress or timed re-checks call Init afterwards. Uses are kept in
 * the stored prefs per boost class and pledge, and together with the tables and the synced clock
 * they decide when a boost can be activated again. Effects are observed through progress, the log
 * and static hooks that the tests replace with recording lambdas.
 */
#include "gameplay/boosts/boosts_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "data/content/boosts/income_rate.h"
#include "data/content/boosts/offline_income.h"
#include "data/content/boosts/roulette.h"
#include "engine/core/game_object.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/income/income_controller.h"
#include "tests/gameplay/economy_content.h"

namespace gameplay_test {
namespace {

using Common::Pledge;
using Data::Boosts::BoostType;
using engine::LogLevel;
using Gameplay::BoostsController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The clock is fixed at kSyncedStart and moves only when a test runs frames, so next-use times can
// be compared exactly.
class BoostsControllerTest : public EconomyContent {
 protected:
  BoostsControllerTest() {
    Start();
    SyncClock(true);
    Common::SyncTime::SetSyncedTime(kSyncedStart);
    engine::GameObject& object = engine::GameObject::Create("BoostsController");
    // The object stays inactive until boostTypes is assigned, so nothing that runs on activation
    // can see empty tables.
    object.SetActive(false);
    boosts_ = object.AddComponent<BoostsController>();
    // Each entry holds the type, the ads cooldowns and the free cooldowns, in seconds. MoneyHard
    // has no ads cooldowns.
    boosts_->boostTypes = {{BoostType::IncomeRate, {30, 120}, {60, 300, 900}},
                           {BoostType::MoneyHard, {}, {100}}};
    object.SetActive(true);
  }
  // The hooks are static and the tests' lambdas capture locals by reference. Left in place, they
  // would refer to dead variables in the next test.
  ~BoostsControllerTest() override {
    BoostsController::ShowBoostModal = {};
    BoostsController::ShowRouletteModal = {};
    BoostsController::SpawnSwarm = {};
    BoostsController::LogHardEarning = {};
  }

  // Returns null for an unknown name, which the tests of a missing boost do not rely on: they pass
  // nullptr themselves.
  Data::Boosts::Boost* Named(const std::string& name) {
    Data::Boosts::Boost* boost = nullptr;
    boosts_->TryGet(name, boost);
    return boost;
  }
  // The name must be a loaded boost, because the pointer found is dereferenced.
  BoostsController::UsageInfo& Usage(const std::string& name) {
    BoostsController::UsageInfo* usage = nullptr;
    boosts_->TryGet(Named(name), usage);
    return *usage;
  }

  BoostsController* boosts_ = nullptr;
};

TEST_F(BoostsControllerTest, LoadsEveryBoostAssetByNameAndTheTablesByType) {
  std::vector<std::string> names;
  for (Data::Boosts::Boost* boost : boosts_->All())
    names.push_back(boost->name());
  EXPECT_THAT(names,
              ElementsAre("Hard", "IncomeX2", "IncomeX3", "Offline", "Passive", "Spin", "Tokens"));
  // The out parameter's type selects the kind as well: IncomeX3 exists, but asking for it as
  // OfflineIncome fails just as an unknown name does.
  Data::Boosts::IncomeRate* rate = nullptr;
  EXPECT_TRUE(boosts_->TryGet("IncomeX3", rate));
  EXPECT_FLOAT_EQ(rate->Rate(), 3.0f);
  Data::Boosts::OfflineIncome* wrongKind = nullptr;
  EXPECT_FALSE(boosts_->TryGet("IncomeX3", wrongKind));
  EXPECT_FALSE(boosts_->TryGet("Missing", rate));
  const BoostsController::BoostTypeInfo* table = nullptr;
  EXPECT_TRUE(boosts_->TryGet(BoostType::MoneyHard, table));
  EXPECT_FALSE(boosts_->TryGet(BoostType::RemoveAds, table));
}

// Negative indices wrap from the end, so -1 in a table of three reads entry 2, which is 900. An
// empty table gives 0 rather than a modulo by zero.
TEST_F(BoostsControllerTest, CooldownTablesAreReadModuloTheirLength) {
  const BoostsController::BoostTypeInfo info{BoostType::IncomeRate, {}, {60, 300, 900}};
  const std::vector<std::tuple<int, int>> cases = {{0, 60}, {1, 300}, {2, 900},
                                                   {3, 60}, {4, 300}, {-1, 900}};
  for (const auto& [index, cooldown] : cases)
    EXPECT_EQ(info.GetFreeCooldown(index), cooldown) << index;
  EXPECT_EQ(info.GetAdsCooldown(5), 0);
}

// The table is indexed by the count after the use. The first free use therefore reads entry 1 (300
// s), and the 60 s of entry 0 come with the third, since 3 mod 3 is 0. With two ads entries, the
// second ads use wraps to 30 s.
TEST_F(BoostsControllerTest, PledgesFollowTheFreeTableAndOnlyAdsTheAdsTable) {
  struct Case {
    Pledge pledge;
    int uses;
    double cooldown;
  };
  const std::vector<Case> cases = {
      {Pledge::Free, 1, 300}, {Pledge::Free, 2, 900}, {Pledge::Free, 3, 60},
      {Pledge::Ads, 1, 120},  {Pledge::Ads, 2, 30},   {Pledge::Hard, 1, 300},
      {Pledge::Real, 1, 300}, {Pledge::Star, 2, 900}, {Pledge::Soft, 1, 300},
  };
  for (const Case& c : cases) {
    // Counts live in the prefs, so clearing them lets each case start from zero uses.
    engine::Storage::Prefs().DeleteAll();
    BoostsController::UsageInfo& usage = Usage("IncomeX2");
    for (int i = 0; i < c.uses; ++i)
      usage.Use(c.pledge);
    EXPECT_EQ(usage.GetCount(c.pledge), c.uses);
    EXPECT_EQ(usage.GetTime(c.pledge), 1'800'000'000);
    EXPECT_DOUBLE_EQ(usage.GetNextTime(c.pledge), kSyncedStart + c.cooldown)
        << Common::PledgeName(c.pledge) << " x" << c.uses;
    EXPECT_FALSE(usage.IsActivatable(c.pledge));
  }
  // A boost never used is activatable; one whose type has no table is after its last use.
  engine::Storage::Prefs().DeleteAll();
  EXPECT_TRUE(Usage("IncomeX2").IsActivatable(Pledge::Free));
  Usage("Offline").Use(Pledge::Free);
  EXPECT_DOUBLE_EQ(Usage("Offline").GetNextTime(Pledge::Free), kSyncedStart);
}

TEST_F(BoostsControllerTest, UsesAreSharedByTheBoostClassUnderItsKeys) {
  boosts_->Activate(Named("IncomeX2"), Pledge::Ads);
  // The key joins the controller, the boost class, the pledge and the field. Changing the format
  // or a class name would cut off uses already stored.
  EXPECT_EQ(engine::Storage::Prefs().GetInt("BoostsController_Data.Boosts.IncomeRate_Ads_Count"),
            1);
  EXPECT_EQ(engine::Storage::Prefs().GetInt("BoostsController_Data.Boosts.IncomeRate_Ads_Time"),
            1'800'000'000);
  EXPECT_TRUE(log_.Has(LogLevel::Info, "IncomeX2 Data.Boosts.IncomeRate 1 1800000000"));
  EXPECT_FALSE(Usage("IncomeX3").IsActivatable(Pledge::Ads));
  EXPECT_TRUE(Usage("IncomeX3").IsActivatable(Pledge::Free));
  // Resetting forgets the times of the class, not the counts.
  Usage("IncomeX3").ResetUsageTime();
  // The reset went through IncomeX3 but shows on IncomeX2. As the count stays at 1, the next ads
  // use would continue the table with entry 2 mod 2, which is 30 s.
  EXPECT_EQ(Usage("IncomeX2").GetCount(Pledge::Ads), 1);
  EXPECT_EQ(Usage("IncomeX2").GetTime(Pledge::Ads), 0);
}

// The delay is the time left until the next use, held between 0.5 and 15 s. The lower limit also
// covers a time already past: -5 s becomes 0.5 s.
TEST_F(BoostsControllerTest, RecheckDelaysAreClampedToHalfASecondAndFifteenSeconds) {
  const std::vector<std::tuple<double, float>> cases = {
      {100.0, 15.0f}, {0.2, 0.5f}, {3.0, 3.0f}, {-5.0, 0.5f}, {15.0, 15.0f}};
  for (const auto& [inSeconds, delay] : cases)
    EXPECT_FLOAT_EQ(BoostsController::RecheckDelay(1000.0 + inSeconds, 1000.0), delay) << inSeconds;
}

TEST_F(BoostsControllerTest, ActivatableChangesAreRaisedWhenTheCooldownEnds) {
  std::vector<std::pair<Pledge, bool>> changes;
  // The listener is added before Init because Init raises the first round of changes.
  Usage("Hard").OnActivatable.AddListener(
      [&](Pledge pledge, bool value) { changes.emplace_back(pledge, value); });
  boosts_->Init(&Progress());
  EXPECT_EQ(changes.size(), 8u);  // every pledge becomes activatable
  changes.clear();
  boosts_->Activate(Named("Hard"), Pledge::Free);
  EXPECT_THAT(changes, ElementsAre(std::make_pair(Pledge::Free, false)));
  changes.clear();
  // Ends in 100 s: the re-check runs every 15 s, the change comes with the first after the end.
  RunFor(99.0, 0.5);
  EXPECT_THAT(changes, IsEmpty());
  RunFor(16.0, 0.5);
  // The total is now 115 s: the 100 s cooldown plus the longest re-check delay of 15 s. The change
  // must have arrived by then, and only once.
  EXPECT_THAT(changes, ElementsAre(std::make_pair(Pledge::Free, true)));
}

TEST_F(BoostsControllerTest, ActivationAppliesEachKindThroughItsSeam) {
  // Init hands over the progress that the activations below read and change.
  boosts_->Init(&Progress());
  std::vector<std::tuple<Pledge, double, bool, float, float>> swarms;
  std::vector<std::pair<std::string, int32_t>> earnings;
  BoostsController::SpawnSwarm = [&](Pledge swarm, const BoostsController::SwarmRequest& r) {
    swarms.emplace_back(swarm, r.amount, r.big, r.positionNormalized.x, r.positionNormalized.y);
  };
  BoostsController::LogHardEarning = [&](const std::string& item, int32_t amount) {
    earnings.emplace_back(item, amount);
  };
  const double hard = Hard();
  boosts_->Activate(Named("Hard"), Pledge::Real);
  EXPECT_DOUBLE_EQ(Hard(), hard + 25);
  EXPECT_THAT(earnings, ElementsAre(std::make_pair(std::string("Hard"), 25)));

  // The passive income pays 60 s at the offline rate: Alpha with 4 Stone steps earns 4 / s.
  Progress().SetElementStep("Alpha", Stone(), 4);
  engine::GameObject::Create("Income").AddComponent<Gameplay::IncomeController>();
  // Read after the income controller exists and just before activation. No frame runs in between,
  // so ordinary income cannot add to the 4 * 0.5 * 60 = 120 expected.
  const double soft = Soft();
  boosts_->Activate(Named("Passive"), Pledge::Free);
  EXPECT_DOUBLE_EQ(Soft(), soft + 4 * 0.5 * 60);
  EXPECT_THAT(swarms, ElementsAre(std::make_tuple(Pledge::Hard, 25.0, true, 0.5f, 0.5f),
                                  std::make_tuple(Pledge::Soft, 120.0, true, 0.5f, 0.5f)));

  boosts_->Activate(Named("Tokens"), Pledge::Real);
  EXPECT_EQ(Progress().GetBoostTokens(BoostType::IncomeRate), 2);

  boosts_->Activate(Named("IncomeX2"), Pledge::Free);
  ASSERT_EQ(Progress().TemporalBoosts().size(), 1u);
  EXPECT_EQ(Progress().TemporalBoosts()[0].name, "IncomeX2");

  // A roulette only counts the use.
  const double hardBefore = Hard();
  boosts_->Activate(Named("Spin"), Pledge::Ads);
  EXPECT_EQ(Usage("Spin").GetCount(Pledge::Ads), 1);
  EXPECT_DOUBLE_EQ(Hard(), hardBefore);

  // A null boost is reported in the log and changes nothing else.
  boosts_->Activate(nullptr, Pledge::Free);
  EXPECT_TRUE(log_.Has(LogLevel::Error, "None activation is not implemented"));
}

// Tokens belong to a boost type, not to a single boost, so IncomeX3 spends one added for
// IncomeRate.
TEST_F(BoostsControllerTest, TokenActivationSpendsOneTokenAndWithoutOneDoesNothing) {
  boosts_->Init(&Progress());
  boosts_->Activate(Named("IncomeX2"), Pledge::Token);
  EXPECT_TRUE(log_.Has(LogLevel::Error, "IncomeX2 cannot be activated with a token: none is held"));
  EXPECT_EQ(Progress().GetBoostTokens(BoostType::IncomeRate), 0);
  EXPECT_TRUE(Progress().TemporalBoosts().empty());
  EXPECT_EQ(Usage("IncomeX2").GetCount(Pledge::Token), 0);

  Progress().AddBoostTokens(BoostType::IncomeRate, 2);
  boosts_->Activate(Named("IncomeX3"), Pledge::Token);
  EXPECT_EQ(Progress().GetBoostTokens(BoostType::IncomeRate), 1);
  EXPECT_EQ(Progress().TemporalBoosts().size(), 1u);
  // IncomeX2 and IncomeX3 share their count, so 1 also confirms that the refused attempt was not
  // recorded as a use.
  EXPECT_EQ(Usage("IncomeX3").GetCount(Pledge::Token), 1);
}

// The kind of boost picks the window and the pledge is passed on as the cause. A null boost opens
// neither.
TEST_F(BoostsControllerTest, InteractOpensTheRouletteOrTheBoostWindow) {
  std::vector<std::pair<std::string, Pledge>> opened;
  BoostsController::ShowBoostModal = [&](Data::Boosts::Boost& boost, Pledge cause) {
    opened.emplace_back("boost " + boost.name(), cause);
  };
  BoostsController::ShowRouletteModal = [&](Data::Boosts::Roulette& boost, Pledge cause) {
    opened.emplace_back("roulette " + boost.name(), cause);
  };
  BoostsController::Interact(Named("Spin"), Pledge::Ads);
  BoostsController::Interact(Named("Offline"), Pledge::None);
  BoostsController::Interact(nullptr, Pledge::Free);
  EXPECT_THAT(opened, ElementsAre(std::make_pair(std::string("roulette Spin"), Pledge::Ads),
                                  std::make_pair(std::string("boost Offline"), Pledge::None)));
}

TEST_F(BoostsControllerTest, ASecondInitDoesNothingAndExpiredBoostsAreDroppedOnTheirRecheck) {
  int reports = 0;
  // Added before the first Init, so a repeated report from the second call would raise the count
  // to 2.
  boosts_->OnInitialized().AddListener([&] { ++reports; });
  boosts_->Init(&Progress());
  boosts_->Init(&Progress());
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(Common::InitFramework::IsInitialized(*boosts_));

  boosts_->Activate(Named("IncomeX2"), Pledge::Free);  // 600 s
  std::vector<size_t> seen;
  // Added after the activation, so the list records just the changes that follow it.
  Progress().OnTemporalBoostsChanged.AddListener(
      [&](const Data::Progress::Boosts& boosts) { seen.push_back(boosts.size()); });
  RunFor(590.0, 0.5);
  // At 590 s the 600 s boost is still running, so a change reported so far must still contain it.
  // The further 20 s pass its end and leave time for the re-check that drops it.
  for (size_t count : seen)
    EXPECT_EQ(count, 1u);
  RunFor(20.0, 0.5);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 0u);
}

}  // namespace
}  // namespace gameplay_test
