/*
 * Exercises the progress object that the rest of the game calls to read and change the player's
 * state. The fixture writes a small content tree, starts the engine on it and installs a fresh
 * state; each test then calls the facade and compares three things: the value stored in the slot,
 * the events listeners received and the dirty bits that mark a slot for saving. Tables cover
 * money, decorations, element steps and boost tokens. Boost tests also set the synchronised clock,
 * and the last tests replace the current state and start the distribution.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/balance/balance.h"
#include "data/content/boosts/income_rate.h"
#include "data/content/boosts/remove_ads.h"
#include "data/content/elements.h"
#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "tests/data/memory_mediator.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace progress_facade_test {

using Common::Currency;
using Data::Progress;
using Data::Boosts::BoostType;
using ::testing::ElementsAre;
using ::testing::Pair;

// Stands for the expiry of a boost that never ends. The resource text spells it Infinity, which
// plain JSON does not allow but the engine's reader accepts.
constexpr double kInf = std::numeric_limits<double>::infinity();

/// Two buildings (TowerBase with 5 steps over two elements, Hut without elements), a 60-second
/// income boost and an endless ad pause, written as real resource files; the progress holds a
/// fresh local state whose dirty bits are cleared.
class ProgressFacade : public testing_support::EngineFixture {
 protected:
  ProgressFacade() {
    Write("Data/Elements", R"({"type": "Data.Elements"})");
    Write("Data/Elements/Stone", R"({"type": "Data.Element"})");
    Write("Data/Elements/Wood", R"({"type": "Data.Element"})");
    Write("Data/Buildings", R"({"type": "Data.Buildings", "buildings": [
      {"scene": "TowerBase", "elements": [
        {"element": {"asset": "Data/Elements/Stone"}, "stepsCount": 3},
        {"element": {"asset": "Data/Elements/Wood"}, "stepsCount": 2}]},
      {"scene": "Hut", "elements": []}]})");
    Write("Data/Balance", R"({"type": "Data.Balance", "fetchBehaviour": 0})");
    Write("Data/Progress", R"({"type": "Data.Progress", "version": 6})");
    Write("Boosts/Income", R"({"type": "Data.Boosts.IncomeRate", "duration": 60})");
    Write("Boosts/NoAds", R"({"type": "Data.Boosts.RemoveAds", "duration": Infinity})");
    ResetEngine(dir_.Path());
    // The singleton belongs to the engine, so it is fetched after the reset; a pointer taken
    // earlier would not refer to this content.
    progress_ = Progress::Instance();
    progress_->SetCurrentState(std::make_shared<Progress::State>(Progress::StateSource::Local,
                                                                 Progress::State::TimePoint{}));
    stone_ = (*Data::Elements::Instance())["Stone"];
    wood_ = (*Data::Elements::Instance())["Wood"];
    // Done last, so that dirty bits seen in a test come from the call being tested and not from
    // the setup.
    Clean();
  }

  void Write(const std::string& path, const std::string& json) {
    const auto file = dir_.Path() / "resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

  // The path is relative to the resources folder and has no extension, matching what Write takes.
  template <class T>
  static T* Load(const std::string& path) {
    return engine::Engine::Current()->resources().Load<T>(path);
  }

  // Looked up on every call, so these helpers follow the current state when a test replaces it.
  Progress::State& State() { return *progress_->CurrentState(); }
  Progress::GlobalSlot& Global() { return State().Global(); }
  Progress::BuildingSlot& Tower() {
    Progress::BuildingSlot* slot = nullptr;
    State().TryGetBuilding("TowerBase", slot);
    return *slot;
  }
  void Clean() {
    for (const auto& [name, slot] : State())
      slot->dirtyBits = 0;
  }

  testing_support::TempDir dir_;
  Progress* progress_ = nullptr;
  Data::Element* stone_ = nullptr;
  Data::Element* wood_ = nullptr;
};

TEST_F(ProgressFacade, IsTheDataAssetAtItsPath) {
  EXPECT_EQ(Progress::AssetPath(), "Data/Progress");
  EXPECT_EQ(progress_->version, 6);
  EXPECT_FALSE(progress_->obfuscate);
  EXPECT_TRUE(Common::InitFramework::IsInitialized(*progress_));
}

struct MoneyCase {
  const char* name;
  Currency currency;
  double balance;
  std::function<bool(Progress&)> act;  ///< Returns the operation's result (true for void).
  bool result;
  double after;
  bool raised;
};

class ProgressMoney : public ProgressFacade, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(ProgressMoney, ClampsAtZeroAndRaisesOnlyOnAChange) {
  const MoneyCase& c = GetParam();
  // Balances are written straight into the slot, past the facade, so they raise no event and leave
  // the dirty bits at 0. The list is indexed by the currency's value.
  Global().money = {0, 0};
  Global().money[static_cast<size_t>(c.currency)] = c.balance;
  std::vector<std::pair<Currency, double>> events;
  progress_->OnMoneyChanged.AddListener([&](Currency k, double v) { events.emplace_back(k, v); });

  EXPECT_EQ(c.act(*progress_), c.result);

  EXPECT_EQ(progress_->GetMoney(c.currency), c.after);
  // A refused or purely reading call must leave the slot clean; otherwise it would be written out
  // with nothing changed.
  EXPECT_EQ(Global().dirtyBits, c.raised ? 255 : 0);
  if (c.raised)
    EXPECT_THAT(events, ElementsAre(Pair(c.currency, c.after)));
  else
    EXPECT_TRUE(events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressMoney,
    ::testing::Values(
        MoneyCase{"PayExactly", Currency::Soft, 100,
                  [](Progress& p) { return p.TryPayMoney(Currency::Soft, 100); }, true, 0, true},
        MoneyCase{"PaySlightlyShort", Currency::Soft, 99.999,
                  [](Progress& p) { return p.TryPayMoney(Currency::Soft, 100); }, false, 99.999,
                  false},
        MoneyCase{"PayNaNRefused", Currency::Hard, 5,
                  [](Progress& p) { return p.TryPayMoney(Currency::Hard, std::nan("")); }, false, 5,
                  false},
        MoneyCase{"AddNegativeClamps", Currency::Hard, 20,
                  [](Progress& p) {
                    // 20 - 50 would be -30; the balance stops at 0, and listeners are given the
                    // stored 0, not the amount added.
                    p.AddMoney(Currency::Hard, -50);
                    return true;
                  },
                  true, 0, true},
        MoneyCase{"AddPositive", Currency::Soft, 1.5,
                  [](Progress& p) {
                    p.AddMoney(Currency::Soft, 2);
                    return true;
                  },
                  true, 3.5, true},
        MoneyCase{"SetNegativeClamps", Currency::Soft, 7,
                  [](Progress& p) {
                    // Setting clamps as adding does: -1 is stored as 0, which still differs from 7
                    // and is therefore raised.
                    p.SetMoney(Currency::Soft, -1);
                    return true;
                  },
                  true, 0, true},
        MoneyCase{"EnoughIsInclusive", Currency::Hard, 10,
                  [](Progress& p) {
                    // A balance of exactly 10 covers a price of 10 but not 10.01. Asking must
                    // change nothing, so no event is expected.
                    return p.IsEnoughMoney(Currency::Hard, 10) &&
                           !p.IsEnoughMoney(Currency::Hard, 10.01);
                  },
                  true, 10, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A fresh state already owns TowerBase, so owning it again raises nothing and the owned list
// reaches two entries with Hut. Repeating a call for Hut is silent too. Owning a building does not
// take it off the vacant list: both lists hold Hut at the end.
TEST_F(ProgressFacade, OwningAndVacantBuildingsRaiseOnceAndKeepTheOtherList) {
  std::vector<std::string> owned, vacantEvents;
  std::vector<size_t> ownedSizes;
  progress_->OnNewBuildingOwned.AddListener([&](const std::string& n) { owned.push_back(n); });
  progress_->OnOwnedBuildingsChanged.AddListener(
      [&](const std::vector<std::string>& list) { ownedSizes.push_back(list.size()); });
  progress_->OnVacantBuildingsChanged.AddListener(
      [&](const std::vector<std::string>& list) { vacantEvents.push_back(list.back()); });

  EXPECT_TRUE(progress_->VacantBuildings().empty());
  EXPECT_FALSE(progress_->IsBuildingVacant("Hut"));
  progress_->AddVacantBuilding("Hut");
  progress_->AddVacantBuilding("Hut");
  progress_->OwnBuilding("Hut");
  progress_->OwnBuilding("Hut");
  progress_->OwnBuilding("TowerBase");

  EXPECT_THAT(owned, ElementsAre("Hut"));
  EXPECT_THAT(ownedSizes, ElementsAre(2u));
  EXPECT_THAT(vacantEvents, ElementsAre("Hut"));
  EXPECT_TRUE(progress_->IsBuildingVacant("Hut"));
  EXPECT_THAT(progress_->OwnedBuildings(), ElementsAre("TowerBase", "Hut"));
  EXPECT_EQ(progress_->OwnedBuildingLast(), "Hut");
  EXPECT_EQ(progress_->GetBuildingOwnedIndex("Hut"), 1);
  // An unknown name gives -1, not an error, while Hut sits at index 1 behind the initial building.
  EXPECT_EQ(progress_->GetBuildingOwnedIndex("Castle"), -1);
  EXPECT_EQ(Global().dirtyBits, 255);
}

// Unlike the money calls, the level setters raise even when the value stays the same: setting 3
// twice gives two events. Listeners must therefore cope with repeats.
TEST_F(ProgressFacade, LevelSettersRaiseOnEverySetAndOfflineStartRaisesNothing) {
  std::vector<int32_t> soft, bank;
  progress_->OnMoneySoftIncrementLevelChanged.AddListener([&](int32_t v) { soft.push_back(v); });
  progress_->OnBankTimeLevelChanged.AddListener([&](int32_t v) { bank.push_back(v); });
  // Until it is set, the start time reads as the largest 32-bit signed integer.
  EXPECT_EQ(progress_->OfflineIncomeStartTime(), 2147483647.0);

  progress_->SetOfflineIncomeStartTime(500);
  // Checked before another setter runs, so the mark can only have come from the start time.
  EXPECT_EQ(Global().dirtyBits, 255);
  progress_->SetMoneySoftIncrementLevel(3);
  progress_->SetMoneySoftIncrementLevel(3);
  progress_->SetBankTimeLevel(1);

  EXPECT_THAT(soft, ElementsAre(3, 3));
  EXPECT_THAT(bank, ElementsAre(1));
  EXPECT_EQ(progress_->MoneySoftIncrementLevel(), 3);
  EXPECT_EQ(progress_->BankTimeLevel(), 1);
  EXPECT_EQ(progress_->OfflineIncomeStartTime(), 500);
}

// One row: the indices owned in order, then an index to ask about with its expected answer, the
// final count, and the count each call reported.
struct DecorCase {
  const char* name;
  std::vector<int32_t> owned;
  int32_t probe;
  bool probeOwned;
  int32_t count;
  std::vector<int32_t> events;
};

class ProgressDecor : public ProgressFacade, public ::testing::WithParamInterface<DecorCase> {};

// Only the low five bits of an index matter: 33 lands on bit 1, while -1 and 63 both land on bit
// 31. Bit 31 is the sign bit of the stored integer and must still count as one decoration. Owning
// the same one twice leaves the count at 1 but raises twice.
TEST_P(ProgressDecor, BitsAreTakenModulo32AndEveryCallRaises) {
  const DecorCase& c = GetParam();
  std::vector<int32_t> events;
  progress_->OnDecorCountChanged.AddListener([&](const std::string& name, int32_t count) {
    EXPECT_EQ(name, "TowerBase");
    events.push_back(count);
  });
  for (int32_t index : c.owned)
    progress_->OwnDecor("TowerBase", index);

  EXPECT_EQ(progress_->IsDecorOwned("TowerBase", c.probe), c.probeOwned);
  EXPECT_EQ(progress_->GetDecorCount("TowerBase"), c.count);
  // The count without a name covers all buildings. It equals the count of TowerBase because Hut
  // owns nothing here.
  EXPECT_EQ(progress_->GetDecorCount(), c.count);
  EXPECT_EQ(events, c.events);
  EXPECT_EQ(Tower().dirtyBits, c.owned.empty() ? 0 : 255);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressDecor,
    ::testing::Values(DecorCase{"None", {}, 0, false, 0, {}},
                      DecorCase{"Index33IsBit1", {33}, 1, true, 1, {1}},
                      DecorCase{"TwiceRaisesTwice", {2, 2}, 2, true, 1, {1, 1}},
                      DecorCase{"Bit31AndNegative", {31, -1}, 63, true, 1, {1, 1}},
                      DecorCase{"Several", {0, 5, 7}, 6, false, 3, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// Castle is not in the building list. Changes to it are dropped without an event, and queries
// answer with zero, false or an empty view, so callers need not check the name first.
TEST_F(ProgressFacade, UnknownBuildingDoesNothing) {
  int raised = 0;
  progress_->OnDecorCountChanged.AddListener([&](const std::string&, int32_t) { ++raised; });
  progress_->OnElementStepChanged.AddListener(
      [&](const std::string&, Data::Element*, int32_t) { ++raised; });
  progress_->OwnDecor("Castle", 1);
  progress_->AddElementSteps("Castle", stone_, 1);
  progress_->SetElementRewardStatus("Castle", stone_, true);

  EXPECT_EQ(raised, 0);
  EXPECT_EQ(progress_->GetDecorCount("Castle"), 0);
  EXPECT_EQ(progress_->GetBuildingStep("Castle"), 0);
  EXPECT_FALSE(progress_->IsBuildingComplete("Castle"));
  EXPECT_EQ(progress_->GetBuildingCompleteProgress("Castle"), 0.0f);
  EXPECT_TRUE(progress_->GetElements("Castle").empty());
}

// One row: the changes to make, the final step of each element, then whether the building is
// complete, its progress and the steps reported to listeners.
struct StepCase {
  const char* name;
  std::vector<std::tuple<bool, int32_t, int32_t>> changes;  ///< (stone?, set?, value)
  int32_t stone;
  int32_t wood;
  bool complete;
  float progress;
  std::vector<int32_t> events;
};

class ProgressSteps : public ProgressFacade, public ::testing::WithParamInterface<StepCase> {};

// Progress is the sum of the steps over the 5 the building needs, so 3 gives 0.6. Listeners
// receive the new step, not the difference: adding 1 and then 2 reports 1 and 3. Steps are not
// capped, and completion looks only at the sum: Stone at 9 with Wood at 0 is complete, with
// progress 1.8.
TEST_P(ProgressSteps, StepsSumToTheBuildingAndRaiseEachChange) {
  const StepCase& c = GetParam();
  std::vector<int32_t> events;
  progress_->OnElementStepChanged.AddListener(
      [&](const std::string& name, Data::Element*, int32_t step) {
        EXPECT_EQ(name, "TowerBase");
        events.push_back(step);
      });
  for (const auto& [isStone, set, value] : c.changes) {
    Data::Element* element = isStone ? stone_ : wood_;
    if (set)
      progress_->SetElementStep("TowerBase", element, value);
    else
      progress_->AddElementSteps("TowerBase", element, value);
  }

  EXPECT_EQ(progress_->GetElementStep("TowerBase", stone_), c.stone);
  EXPECT_EQ(progress_->GetElementStep("TowerBase", wood_), c.wood);
  EXPECT_EQ(progress_->GetBuildingStep("TowerBase"), c.stone + c.wood);
  EXPECT_EQ(progress_->IsBuildingComplete("TowerBase"), c.complete);
  EXPECT_FLOAT_EQ(progress_->GetBuildingCompleteProgress("TowerBase"), c.progress);
  EXPECT_EQ(events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressSteps,
    ::testing::Values(
        StepCase{"Fresh", {}, 0, 0, false, 0.0f, {}},
        StepCase{"AddTwice", {{true, 0, 1}, {true, 0, 2}}, 3, 0, false, 0.6f, {1, 3}},
        StepCase{"SetThenAdd", {{false, 1, 2}, {true, 0, 3}}, 3, 2, true, 1.0f, {2, 3}},
        StepCase{"NegativeDelta", {{true, 1, 4}, {true, 0, -1}}, 3, 0, false, 0.6f, {4, 3}},
        StepCase{"PastComplete", {{true, 1, 9}}, 9, 0, true, 1.8f, {9}}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting a reward to the value it already has creates the element's record but raises nothing and
// leaves the slot clean. That is why Wood is listed first, ahead of Stone, although Stone is the
// first to really change.
TEST_F(ProgressFacade, RecordsAppearInCreationOrderAndRewardChangesOnly) {
  std::vector<bool> rewards;
  progress_->OnElementRewardStatusChanged.AddListener(
      [&](const std::string&, Data::Element*, bool v) { rewards.push_back(v); });

  progress_->SetElementRewardStatus("TowerBase", wood_, false);
  EXPECT_TRUE(rewards.empty());
  EXPECT_EQ(Tower().dirtyBits, 0);
  const Progress::ElementsView view = progress_->GetElements("TowerBase");
  EXPECT_THAT(std::vector<Data::Element*>(view.begin(), view.end()), ElementsAre(wood_));

  progress_->AddElementSteps("TowerBase", stone_, 1);
  // Only the first call changes the value, so the pair raises a single event, unlike the level
  // setters of the global slot.
  progress_->SetElementRewardStatus("TowerBase", wood_, true);
  progress_->SetElementRewardStatus("TowerBase", wood_, true);
  EXPECT_THAT(rewards, ElementsAre(true));
  EXPECT_TRUE(progress_->GetElementRewardStatus("TowerBase", wood_));
  // The view is live: the record added after it was taken shows.
  EXPECT_THAT(std::vector<Data::Element*>(view.begin(), view.end()), ElementsAre(wood_, stone_));

  std::vector<int32_t> levels;
  progress_->OnElementLevelChanged.AddListener(
      [&](const std::string&, Data::Element*, int32_t v) { levels.push_back(v); });
  progress_->AddElementLevel("TowerBase", stone_, 2);
  EXPECT_THAT(levels, ElementsAre(2));
  EXPECT_EQ(progress_->GetElementLevel("TowerBase", stone_), 2);
}

// One row: tokens to add per boost type, the whole stored list afterwards, and the count raised
// after each call.
struct TokenCase {
  const char* name;
  std::vector<std::pair<BoostType, int32_t>> adds;
  std::vector<int32_t> list;
  std::vector<std::pair<BoostType, int32_t>> events;
};

class ProgressTokens : public ProgressFacade, public ::testing::WithParamInterface<TokenCase> {};

// The list is indexed by boost type and grows just far enough: OfflineIncome has index 5, so
// adding to an empty list leaves six entries, five of them 0. Three tokens minus 100 stop at 0.
TEST_P(ProgressTokens, ListGrowsToTheTypeAndNeverGoesNegative) {
  const TokenCase& c = GetParam();
  std::vector<std::pair<BoostType, int32_t>> events;
  progress_->OnBoostTokensChanged.AddListener(
      [&](BoostType t, int32_t v) { events.emplace_back(t, v); });
  for (const auto& [type, count] : c.adds) {
    // In the table -1 means redeeming one token through its own method; other counts go to
    // AddBoostTokens. Redeeming with none left keeps 0 and still raises.
    if (count == -1)
      progress_->RedeemBoostToken(type);
    else
      progress_->AddBoostTokens(type, count);
  }
  EXPECT_EQ(Global().boostTokens, c.list);
  EXPECT_EQ(events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressTokens,
    ::testing::Values(
        TokenCase{"OfflineIncomeFromNone",
                  {{BoostType::OfflineIncome, 2}},
                  {0, 0, 0, 0, 0, 2},
                  {{BoostType::OfflineIncome, 2}}},
        TokenCase{
            "RedeemDownToZeroOnly",
            {{BoostType::IncomeRate, 1}, {BoostType::IncomeRate, -1}, {BoostType::IncomeRate, -1}},
            {0},
            {{BoostType::IncomeRate, 1}, {BoostType::IncomeRate, 0}, {BoostType::IncomeRate, 0}}},
        TokenCase{"LargeNegativeClamps",
                  {{BoostType::Roulette, 3}, {BoostType::Roulette, -100}},
                  {0, 0, 0},
                  {{BoostType::Roulette, 3}, {BoostType::Roulette, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// PassiveIncome has index 1, so the list holds two entries. Asking for a type past its end answers
// 0 and must not make the saved list longer.
TEST_F(ProgressFacade, GetBoostTokensBeyondTheListDoesNotExtendIt) {
  progress_->AddBoostTokens(BoostType::PassiveIncome, 4);
  EXPECT_EQ(progress_->GetBoostTokens(BoostType::PassiveIncome), 4);
  EXPECT_EQ(progress_->GetBoostTokens(BoostType::BoostToken), 0);
  EXPECT_EQ(Global().boostTokens.size(), 2u);
}

/// Boost queueing with the synchronised clock set by the test.
class ProgressBoosts : public ProgressFacade {
 protected:
  // The base fixture has already started the engine, so the boost resources can be loaded here.
  // The listener notes the list's size on each event.
  ProgressBoosts() {
    income_ = Load<Data::Boosts::IncomeRate>("Boosts/Income");
    noAds_ = Load<Data::Boosts::RemoveAds>("Boosts/NoAds");
    progress_->OnTemporalBoostsChanged.AddListener(
        [this](const Progress::Boosts& list) { sizes_.push_back(list.size()); });
  }
  // Reads the slot directly, because reading through the facade drops expired boosts and raises
  // events, which would disturb what is being checked.
  std::vector<std::pair<double, double>> Spans() {
    std::vector<std::pair<double, double>> spans;
    for (const auto& info : Global().temporalBoosts)
      spans.emplace_back(info.startTime, info.expireTime);
    return spans;
  }

  Data::Boosts::IncomeRate* income_ = nullptr;
  Data::Boosts::RemoveAds* noAds_ = nullptr;
  std::vector<size_t> sizes_;
};

// A boost starts 0.25 s below the time that was set, so at 1000 the first runs from 999.75 to
// 1059.75. The second begins exactly where the first ends, so no bought time is lost. Each call
// raises the event twice, both times with the new size.
TEST_F(ProgressBoosts, SameTypeQueuesBehindTheRunningOne) {
  Common::SyncTime::SetSyncedTime(1000);
  progress_->AddBoost(*income_);
  progress_->AddBoost(*income_);
  EXPECT_THAT(Spans(), ElementsAre(Pair(999.75, 1059.75), Pair(1059.75, 1119.75)));
  EXPECT_THAT(sizes_, ElementsAre(1u, 1u, 2u, 2u));
  EXPECT_EQ(Global().temporalBoosts[0].name, income_->name());
  EXPECT_EQ(Global().dirtyBits, 255);
}

TEST_F(ProgressBoosts, QueuedBehindAnExpiredOneStartsNowNotInThePast) {
  Common::SyncTime::SetSyncedTime(1000);
  progress_->AddBoost(*income_);
  // Long past the first expiry and nobody read the list since.
  Common::SyncTime::SetSyncedTime(5000);
  // The first boost ended at 1059.75. Starting the new one there would have it expire at once;
  // instead the old entry is dropped and the new one starts at 4999.75.
  progress_->AddBoost(*income_);
  EXPECT_THAT(Spans(), ElementsAre(Pair(4999.75, 5059.75)));
}

// An endless boost never reaches its expiry, so queueing behind it would put the next start at
// infinity. The second one starts at 99.75 as well, and both are still there at a far later time.
TEST_F(ProgressBoosts, EndlessBoostsStayAndDoNotBlockTheirType) {
  Common::SyncTime::SetSyncedTime(100);
  progress_->AddBoost(*noAds_);
  progress_->AddBoost(*noAds_);
  EXPECT_THAT(Spans(), ElementsAre(Pair(99.75, kInf), Pair(99.75, kInf)));
  Common::SyncTime::SetSyncedTime(1e9);
  EXPECT_EQ(progress_->TemporalBoosts().size(), 2u);
}

// The boost expires at 1059.75. At 1059.0 it is kept, but at 1059.6 it is already dropped,
// slightly ahead of its expiry. Reading a list that has entries raises its size even when nothing
// is removed, while only a removal marks the slot dirty. Reading an empty list is silent.
TEST_F(ProgressBoosts, ReadingDropsEntriesWithinTheToleranceAndRaisesWhenNotEmpty) {
  EXPECT_TRUE(progress_->TemporalBoosts().empty());
  EXPECT_TRUE(sizes_.empty());

  Common::SyncTime::SetSyncedTime(1000);
  progress_->AddBoost(*income_);
  // Events and dirty marks from adding the boost are cleared, so that what follows can only come
  // from reading.
  sizes_.clear();
  Clean();
  Common::SyncTime::SetSyncedTime(1059.0);
  EXPECT_EQ(progress_->TemporalBoosts().size(), 1u);
  EXPECT_EQ(Global().dirtyBits, 0);
  Common::SyncTime::SetSyncedTime(1059.6);
  EXPECT_TRUE(progress_->TemporalBoosts().empty());
  EXPECT_EQ(Global().dirtyBits, 255);
  EXPECT_THAT(sizes_, ElementsAre(1u, 0u));
  EXPECT_TRUE(progress_->TemporalBoosts().empty());
  EXPECT_THAT(sizes_, ElementsAre(1u, 0u));
}

// With nothing to remove there is no event. With an entry present, listeners hear once, with size
// 0.
TEST_F(ProgressBoosts, RemoveBoostsEmptiesAnExistingList) {
  progress_->RemoveBoosts();
  EXPECT_TRUE(sizes_.empty());
  Common::SyncTime::SetSyncedTime(1000);
  progress_->AddBoost(*income_);
  sizes_.clear();
  progress_->RemoveBoosts();
  EXPECT_THAT(sizes_, ElementsAre(0u));
  EXPECT_TRUE(Global().temporalBoosts.empty());
}

// Passing the same state a second time is ignored, so listeners see the change once. The fixture's
// own state has already initialised the progress, which is why the new one also logs the warning
// about a second initialisation.
TEST_F(ProgressFacade, NewCurrentStateIsSeenByListenersAndReportsAgain) {
  std::vector<const Progress::IState*> seen;
  progress_->OnCurrentStateChanged.AddListener(
      [&](const Progress::IState* state) { seen.push_back(state); });
  int initialized = 0;
  progress_->OnInitialized().AddListener([&] { ++initialized; });
  auto next = std::make_shared<Progress::State>(Progress::StateSource::Remote,
                                                Progress::State::TimePoint{});
  progress_->SetCurrentState(next);
  progress_->SetCurrentState(next);

  EXPECT_THAT(seen, ElementsAre(next.get()));
  EXPECT_EQ(initialized, 1);
  EXPECT_TRUE(log_.Has(engine::LogLevel::Warning, "Data.Progress is initialized again"));
  EXPECT_EQ(progress_->CurrentState(), next.get());

  // Listeners added before the change see the new state's values.
  next->Global().money = {5, 0};
  std::vector<double> balances;
  progress_->OnMoneyChanged.AddListener([&](Currency, double v) { balances.push_back(v); });
  // The listener belongs to the progress, not to a state, so it follows the switch: 5 + 1 is
  // reported as 6, and it is the new state's slot that turns dirty.
  progress_->AddMoney(Currency::Soft, 1);
  EXPECT_THAT(balances, ElementsAre(6.0));
  EXPECT_EQ(next->Global().dirtyBits, 255);
}

// Three texts: the global slot first, then the two buildings of the content, which have slots
// although nothing was done to them. No distribution is running here, and deleting must still log
// its warning.
TEST_F(ProgressFacade, SlotsAsJsonsStartWithGlobalAndDeleteWarns) {
  const auto texts = progress_->GetSlotsAsJsons();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].first, "global");
  EXPECT_EQ(texts[0].second, Global().ToString());
  progress_->Delete(Progress::StateSource::Remote);
  EXPECT_TRUE(log_.Has(engine::LogLevel::Warning, "Deleting Remote progress"));
}

// The balance has already been initialised by the time the factory is set. Its two further reports
// must not build a second distributor, which would run a second loop against the same destination.
TEST_F(ProgressFacade, DistributionStartsOnceAfterTheBalanceHoweverOftenItReports) {
  ASSERT_TRUE(Common::InitFramework::IsInitialized(*Data::Balance::Instance()));
  ASSERT_NE(progress_->GetMigrator(), nullptr);
  auto local =
      std::make_shared<testing_support::MemoryMediator>(Progress::StateSource::Local, 1000, 0);
  int made = 0;
  progress_->SetDistributionFactory([&](Progress& progress) {
    ++made;
    // With no remote destination, the start message names the local one alone.
    return std::make_unique<Progress::Distributor>(progress, local, nullptr);
  });
  Data::Balance::Instance()->Init();
  Data::Balance::Instance()->Init();

  EXPECT_EQ(made, 1);
  EXPECT_THAT(local->calls, ElementsAre("Load"));
  EXPECT_TRUE(log_.Has(engine::LogLevel::Info, "Progress distributing is started for: [Local]"));
}

// The progress adds its own listener to the owned-buildings event. If every change of state added
// it again, its work would be repeated on each purchase, so the count has to stay at 1.
TEST_F(ProgressFacade, MultiplierListenerIsAddedOnceAcrossCurrentStates) {
  EXPECT_EQ(progress_->OnOwnedBuildingsChanged.listenerCount(), 1u);
  progress_->SetCurrentState(std::make_shared<Progress::State>(Progress::StateSource::Remote,
                                                               Progress::State::TimePoint{}));
  EXPECT_EQ(progress_->OnOwnedBuildingsChanged.listenerCount(), 1u);
}

}  // namespace progress_facade_test
