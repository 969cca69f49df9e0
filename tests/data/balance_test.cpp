/*
 * Tests the balance table from download to computed prices. One group serves a sheet over a local
 * HTTP server, installs a table that points at it and pumps frames until it is ready; the other
 * builds its table in code and checks the arithmetic of multipliers and levels. Prices and incomes
 * read 0 until UpdateMultipliers has been given the owned buildings, so tests of computed values
 * call it first. The last test runs the game's own sheet together with the progress saves.
 */
#include "data/balance/balance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/content/buildings.h"
#include "data/content/elements.h"
#include "data/progress/progress.h"
#include "data/user/save_destinations.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/io/storage.h"
#include "engine/web/web_service.h"
#include "foundation/init/init_framework.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"

namespace balance_test {
namespace {

using Data::Balance;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using BuildingBalance = Balance::BuildingBalance;
using ElementBalance = Balance::ElementBalance;
using Progression = Balance::Progression;
using UpgradableValue = Balance::UpgradableValue;

// The fixtures run on the game's content, so element names and step counts are the real ones
// (Cottage: Stone 40, Wood 30, Roof 20).
class BalanceFixture : public testing_support::EngineFixture {
 protected:
  BalanceFixture() { MainScene(); }
  // The engine goes first: its client's idle connections would hold the server's workers.
  ~BalanceFixture() override {
    ResetEngine("content");
    server_.reset();
  }

  /// Installs `table` as the singleton's asset; it is enabled (and fetches) at once.
  Balance* Install(std::unique_ptr<Balance> table) {
    // Ownership moves to the engine's resources and the returned pointer is only borrowed. Set the
    // fields the fetch depends on, such as dataURL, before this call.
    return static_cast<Balance*>(Engine().resources().Add(Balance::AssetPath(), std::move(table)));
  }

  static Data::Element* ElementNamed(const char* name) {
    return (*Data::Elements::Instance())[name];
  }

  // A progression lists base, rate, delta and multiplier, and step n is worth (base x rate^n +
  // delta x n) x multiplier. The default income therefore doubles with each upgrade: 1, 2, 4. Its
  // multiplier stays 0 until UpdateMultipliers sets it.
  static std::shared_ptr<BuildingBalance> Block(std::string name, int32_t upgrades,
                                                Progression income = {1, 2, 0, 0}) {
    auto block = std::make_shared<BuildingBalance>();
    block->name = std::move(name);
    block->moneySoftIncrement = std::make_shared<UpgradableValue>();
    block->moneySoftIncrement->value = income;
    block->moneySoftIncrement->upgradesCount = upgrades;
    return block;
  }

  // `price` is the progression over the element's steps, while `profit` is what one completed step
  // earns before the building's multiplier.
  static std::shared_ptr<ElementBalance> Entry(Data::Element* element, Progression price,
                                               double profit) {
    auto entry = std::make_shared<ElementBalance>();
    entry->element = element;
    entry->price = price;
    entry->profit = profit;
    return entry;
  }

  std::unique_ptr<testing_support::HttpServer> server_;
};

// Every key and every error path of the sheet, in one table. Rows are numbered from 0 in the
// comments; log lines give the row number plus 1.
const char* const kSheet =
    "key\tvalue\n"
    "heading row, never read\n"
    "moneySoftInitial\t500\n"                           // 2
    "moneyHardInitial\t 1,250.5 \n"                     // 3
    "moneyHardMultiplyIncomeBonus\tabc\n"               // 4: kept
    "moneyHardNextBuilding\t100\tx\t0\n"                // 5: rate kept
    "complexityRate\t1\t1.5\n"                          // 6: delta missing, kept
    "bankTime\t\t\t\t3600\t1.2\t0\t10\t1.5\t0\t8\n"     // 7
    "bankRate\t\t\t\t0.25\n"                            // 8
    "buildingProgressThresholds\t0.25\t0.5\t1\t\t9\n"   // 9: stops at the empty cell
    "buildingIncomeRates\t\t3\n"                        // 10: empty list, kept
    "buildingIncomeRates\t1\t2\tNaN\n"                  // 11: not finite, kept
    "buildingIncomeRates\t1\t1.5\t2\n"                  // 12
    "Bogus\t1\n"                                        // 13
    "\n"                                                // 14: skipped
    "  \n"                                              // 15: blank is a key here
    "bankTime\t\t\t\t1\t1\t1\t1\t1\t1\tmany\n"          // 16: kept whole
    "building\tCottage\n"                               // 17
    "moneySoftIncrement\t\t\t\t1\t2\t0\t10\t2\t0\t3\n"  // 18
    "specialDecorHardPrice\t2.5\n"                      // 19: halves to even
    "startBonusElementsCount\t\t\t\t\t\t\t\t\t\t\t3\n"  // 20
    "Stone\t10\t2\t0\t0.5\t\t\t\t\t\t\t40\n"            // 21
    "Wood\t4\t1\t5\t1\t\t\t\t\t\t\t31\n"                // 22: count differs
    "Brick\t5\t1\t0\t1\t\t\t\t\t\t\t0\n"                // 23: not in the definition
    "Unobtainium\t1\t1\t1\t1\n"                         // 24: no such element
    " \n"                                               // 25: ends the block
    "building\n"                                        // 26: no name: block dropped
    "Stone\t1\t1\t0\t1\n"                               // 27: read as a top-level key
    "\n"                                                // 28
    "building\tMill\n"                                  // 29
    "moneySoftIncrement\t\t\t\t0\t1\t1\t1\t1\t0\t2\n"   // 30: base 0
    "Stone\t3.5\t1\t0\t2\t\t\t\t\t\t\t60";              // 31: the sheet ends the block

TEST_F(BalanceFixture, SheetOverwritesStoredValuesAndLogsEveryBadCell) {
  // The server has to listen before the table is installed, because its address goes into dataURL
  // and installing starts the fetch.
  server_ = std::make_unique<testing_support::HttpServer>([](httplib::Server& s) {
    s.Get("/balance", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(kSheet, "text/tab-separated-values");
    });
  });
  auto made = std::make_unique<Balance>();
  made->dataURL = server_->Url("/balance");
  made->fetchBehaviour = Balance::FetchBehaviour::Auto;
  // The stored numbers differ from those in the sheet, so the checks below can tell a kept value
  // from an overwritten one.
  made->moneyHardMultiplyIncomeBonus = 7;
  made->moneyHardNextBuilding = {1, 1.25, 3, 2};
  made->complexityRate = {9, 9, 0.5, 4};
  made->buildingIncomeRates = {3, 4};
  made->buildings.push_back(Block("Stored", 1));
  Balance* balance = Install(std::move(made));
  int initialized = 0;
  // One download must announce itself exactly once, however many of its rows are bad.
  balance->OnInitialized().AddListener([&] { ++initialized; });
  ASSERT_TRUE(PumpUntil([&] { return balance->IsReady(); }));

  EXPECT_EQ(initialized, 1);
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Balance fetched: True"));
  // ElementsAre fixes the order and the number of messages, so an extra error fails too. A
  // position appears twice, as a sheet address and as zero-based row and column: B5 is (4,1). A
  // star stands where the message concerns a whole row.
  EXPECT_THAT(
      log_.Texts(LogLevel::Error),
      ElementsAre("When parsing Double at B5 (4,1): 'abc' is not a number",
                  "When parsing Double at C6 (5,2): 'x' is not a number",
                  "When parsing Double at D7 (6,3): the cell is missing",
                  "When parsing List<Single> at *11 (10,*): the list is empty; the previous "
                  "list stays",
                  "When parsing List<Single> at *12 (11,*): D: 'NaN' is not a finite number",
                  "When parsing UpgradableValue at *17 (16,*): K: 'many' is not a number",
                  // The log keeps one line per message: the line break is escaped.
                  "When parsing Building at *27 (26,*): the building row has no name in B\\n"
                  "  at Data.BalanceSheet.Block, block from A27, row A27"));
  // Warnings mark rows that can be read but do not fit the definitions. The last two come from
  // different causes: the Stone row lost its block with the nameless building row, and Mill's base
  // of 0 leaves nothing to divide by.
  EXPECT_THAT(log_.Texts(LogLevel::Warning),
              ElementsAre("Unknown token 'Bogus' at A14 (13,0)", "Unknown token '  ' at A16 (15,0)",
                          "Balance of Cottage/Wood count: 31 (should be 30)",
                          "Balance of Cottage/Brick exists but should not",
                          "When parsing Element at *25 (24,*): Unknown element: Unobtainium",
                          "Unknown token 'Stone' at A28 (27,0)",
                          "Balance of Mill: moneySoftIncrement base at E31 (30,4) is 0; its "
                          "upgrade ratio counts as 1"));

  EXPECT_EQ(balance->MoneySoftInitial(), 500);
  // The spaces around the number and the comma between its thousands are accepted.
  EXPECT_EQ(balance->MoneyHardInitial(), 1250.5);
  EXPECT_EQ(balance->MoneyHardMultiplyIncomeBonus(), 7);
  // Merged cell by cell: base 100 and delta 0 come from the sheet, the unreadable rate keeps 1.25,
  // and the multiplier keeps 2 because the row has no cell for it.
  EXPECT_EQ(balance->MoneyHardNextBuilding(), (Progression{100, 1.25, 0, 2}));
  EXPECT_EQ(balance->ComplexityRate(), (Progression{1, 1.5, 0.5, 4}));
  // Columns E to G give the value, H to J the upgrade price and K the count. A bad cell rejects
  // such a row whole, unlike a plain progression: the later bankTime row ending in 'many' changes
  // nothing.
  const UpgradableValue& bank = *balance->BankTime();
  EXPECT_EQ(bank.value, (Progression{3600, 1.2, 0, 0}));
  EXPECT_EQ(bank.upgradePrice, (Progression{10, 1.5, 0, 0}));
  EXPECT_EQ(bank.UpgradesCount(), 8);
  EXPECT_EQ(balance->BankRate(), 0.25);
  // The 9 in the sheet is missing here because the list ends at the empty cell before it.
  EXPECT_THAT(balance->BuildingProgressThresholds(), ElementsAre(0.25f, 0.5f, 1.0f));
  EXPECT_THAT(balance->BuildingIncomeRates(), ElementsAre(1.0f, 1.5f, 2.0f));

  // The stored block is gone with the download; the dropped block never arrived.
  ASSERT_EQ(balance->buildings.size(), 2u);
  // A lookup that finds nothing returns the shared Mock and not null, so callers can go on without
  // a check.
  EXPECT_EQ((*balance)["Stored"], BuildingBalance::Mock());
  const BuildingBalance& cottage = *(*balance)["Cottage"];
  EXPECT_EQ(cottage.Name(), "Cottage");
  EXPECT_EQ(cottage.MoneySoftIncrement()->UpgradesCount(), 3);
  EXPECT_EQ(cottage.SpecialDecorHardPrice(), 2);
  EXPECT_EQ(cottage.startBonusElementsCount, 3);
  // Stone, Wood and Brick. A row that disagrees with the definition is reported but stays; only
  // the unknown element is dropped, as there is nothing to attach it to.
  ASSERT_EQ(cottage.elements.size(), 3u);
  const ElementBalance& stone = *cottage[ElementNamed("Stone")];
  EXPECT_EQ(stone.Element(), ElementNamed("Stone"));
  EXPECT_EQ(stone.price, (Progression{10, 2, 0, 0}));
  EXPECT_EQ(stone.profit, 0.5);
  EXPECT_EQ(stone.Owner().get(), &cottage);
  EXPECT_EQ(cottage.Owner(), balance);
  // Roof is part of the building's definition but has no row in the sheet.
  EXPECT_EQ(cottage[ElementNamed("Roof")], ElementBalance::Mock());
  EXPECT_EQ(cottage[nullptr], ElementBalance::Mock());

  // Before any owned list every price and income reads 0.
  EXPECT_EQ(stone.GetPrice(3), 0);
  EXPECT_EQ(cottage.StartBonusSoft(), 0);

  // Clearing the log leaves only what UpdateMultipliers reports for the check further down.
  log_.Clear();
  balance->UpdateMultipliers({"Cottage", "Nowhere", "Mill"});
  // Cottage: common 1, complexity At(0) = 1. Its full tap-income ratio is 2^3.
  EXPECT_DOUBLE_EQ(stone.GetPrice(3), 80);
  // Steps 1 and 2 together: 10 x 2 + 10 x 4 = 60.
  EXPECT_DOUBLE_EQ(stone.GetPrice(1, 2), 60);
  EXPECT_DOUBLE_EQ(stone.Profit(), 0.5);
  // Wood is cheaper at its first step (4 against 10): the first two steps 4 + 9.
  EXPECT_DOUBLE_EQ(cottage.StartBonusSoft(), 13);
  // Mill: the unknown name does not take a place, so complexity At(1) = 0.5 + 1.5 = 2.
  const ElementBalance& millStone = *(*(*balance)["Mill"])[ElementNamed("Stone")];
  // Cottage's ratio of 8 scales both figures: the profit is 2 x 8 = 16. The price also takes the
  // complexity of 2, giving 3.5 x 8 x 2 = 56.
  EXPECT_DOUBLE_EQ(millStone.Profit(), 16);
  EXPECT_DOUBLE_EQ(millStone.GetPrice(0), 3.5 * 8 * 2);
  // Mill's ratio is (0 + 1 x 2) / 0, which is infinite. Counting it as 1 keeps infinity out of the
  // multipliers of buildings owned after it.
  EXPECT_THAT(log_.Texts(LogLevel::Warning),
              ElementsAre("Balance of Mill: moneySoftIncrement ratio Infinity is not usable; "
                          "counted as 1"));
  // One upgrade of the bank time gives 3600 x 1.2 = 4320, and the third building's hard price is
  // 100 x 1.25^2 = 156.25. The stored multiplier of 2 no longer takes part after
  // UpdateMultipliers.
  EXPECT_DOUBLE_EQ(balance->BankTime()->GetValue(1), 4320);
  EXPECT_DOUBLE_EQ(balance->MoneyHardNextBuilding().At(2), 156.25);
}

// The first two rows are skipped without a look at their keys, so 'a' and 'c' raise no warning. A
// download that succeeds replaces the list of buildings even when it brings none, while single
// values without a row stay.
TEST_F(BalanceFixture, HeadingsOnlyEmptyTheBuildingsAndKeepEverythingElse) {
  server_ = std::make_unique<testing_support::HttpServer>([](httplib::Server& s) {
    s.Get("/balance", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("a\tb\nc\td\n", "text/plain");
    });
  });
  auto made = std::make_unique<Balance>();
  made->dataURL = server_->Url("/balance");
  made->fetchBehaviour = Balance::FetchBehaviour::Auto;
  made->bankRate = 0.75;
  made->buildings.push_back(Block("Cottage", 4));
  Balance* balance = Install(std::move(made));
  ASSERT_TRUE(PumpUntil([&] { return balance->IsReady(); }));
  EXPECT_EQ(balance->BankRate(), 0.75);
  // Nothing set this field, so it shows the default of a new table.
  EXPECT_EQ(balance->MoneySoftInitial(), 1000);
  EXPECT_THAT(balance->buildings, IsEmpty());
  EXPECT_EQ((*balance)["Cottage"], BuildingBalance::Mock());
  EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0u);
}

// Nothing listens on the unused port, so the request fails, yet the table must still become ready
// or whatever waits for it would hang. The null block and the one with a blank name check that
// stored data is indexed with the same care as a sheet.
TEST_F(BalanceFixture, FailedDownloadKeepsStoredValuesAndInitialisesAllTheSame) {
  auto made = std::make_unique<Balance>();
  made->dataURL =
      "http://127.0.0.1:" + std::to_string(testing_support::HttpServer::UnusedPort()) + "/x";
  made->fetchBehaviour = Balance::FetchBehaviour::Auto;
  made->buildings.push_back(Block("Cottage", 4));
  made->buildings.push_back(nullptr);
  made->buildings.push_back(Block(" ", 2));
  Balance* balance = Install(std::move(made));
  ASSERT_TRUE(PumpUntil([&] { return balance->IsReady(); }));
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Balance fetched: False"));
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Data.Balance is initialized"));
  EXPECT_EQ((*balance)["Cottage"]->MoneySoftIncrement()->UpgradesCount(), 4);
  // The block is in the list, but a blank name is not indexed, so the lookup ends at Mock.
  EXPECT_EQ((*balance)[" "], BuildingBalance::Mock());
}

// --- Multipliers and tap-income levels -------------------------------------------------------

class BalanceInCode : public BalanceFixture {
 protected:
  // No server takes part here. The complexity rate gives 1, 2 and 4 for the first three places,
  // and B's ratio of 3 differs from A's 4, so a mixed-up order shows in the results.
  BalanceInCode() {
    auto made = std::make_unique<Balance>();
    made->complexityRate = {1, 2, 0, 0};
    // Full-upgrade ratios: A 2^2 = 4, B (2 + 2 x 2) / 2 = 3, C 1.
    made->buildings = {Block("A", 2, {1, 2, 0, 0}), Block("B", 2, {2, 1, 2, 0}),
                       Block("C", 5, {1, 1, 0, 0})};
    for (const auto& block : made->buildings)
      block->elements.push_back(Entry(ElementNamed("Stone"), {10, 1, 0, 0}, 1));
    balance_ = Install(std::move(made));
  }

  // Never null: an unknown building or element leads to a Mock entry. A wrong name therefore shows
  // up as wrong numbers and not as a crash.
  const ElementBalance& StoneOf(const char* name) {
    return *(*(*balance_)[name])[ElementNamed("Stone")];
  }

  Balance* balance_ = nullptr;
};

struct MultiplierCase {
  // Also becomes the test's name in the suite, so it must be unique within its table and hold only
  // letters, digits or underscores.
  const char* name;
  std::vector<std::string> owned;
  double common[3];      ///< A, B, C: income multiplier.
  double complexity[3];  ///< A, B, C: price multiplier over the income multiplier.
};

class UpdateMultipliers : public BalanceInCode,
                          public ::testing::WithParamInterface<MultiplierCase> {};

// A building's income multiplier is the product of the full-upgrade ratios of those owned before
// it, and its own ratio counts only for later ones. The price takes the complexity rate at its
// place in the owned list on top of that.
TEST_P(UpdateMultipliers, ScaleEachOwnedBuildingByTheRatiosOwnedBeforeIt) {
  const MultiplierCase& c = GetParam();
  balance_->UpdateMultipliers(c.owned);
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_DOUBLE_EQ(StoneOf(names[i]).Profit(), c.common[i]);
    EXPECT_DOUBLE_EQ(StoneOf(names[i]).GetPrice(0), 10 * c.common[i] * c.complexity[i]);
    // Tap income takes the income multiplier alone; complexity makes things dearer but does not
    // raise what they earn.
    EXPECT_DOUBLE_EQ((*balance_)[names[i]]->MoneySoftIncrement()->value.Multiplier, c.common[i]);
  }
  // The shared values read 1 whatever is owned.
  EXPECT_DOUBLE_EQ(UpgradableValue::Ones()->GetValue(3), 1);
  EXPECT_DOUBLE_EQ(ElementBalance::Mock()->Profit(), 1);
  // 1 x 2^1 = 2, although the table was built with a multiplier of 0 for this progression.
  EXPECT_DOUBLE_EQ(balance_->ComplexityRate().At(1), 2);
}

// InOrder: A has nothing before it and stays at 1, B gets A's 4, C gets 4 x 3 = 12. With B first,
// A gets 3 at place 1, so its complexity is 2. In the third row X and Y are skipped, which puts C
// at place 1 with A's ratio of 4.
INSTANTIATE_TEST_SUITE_P(
    Table, UpdateMultipliers,
    ::testing::Values(
        MultiplierCase{"InOrder", {"A", "B", "C"}, {1, 4, 12}, {1, 2, 4}},
        MultiplierCase{"OtherOrderLeavesTheUnownedAtZero", {"B", "A"}, {3, 1, 0}, {2, 1, 0}},
        MultiplierCase{"UnknownNamesTakeNoPlace", {"X", "A", "Y", "C"}, {1, 0, 4}, {1, 0, 2}},
        MultiplierCase{"NothingOwned", {}, {0, 0, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LevelCase {
  const char* name;
  std::vector<std::string> owned;
  // Counted over the owned buildings in a row; `levelWithin` is what must remain of it inside the
  // building found.
  int32_t level;
  const char* building;  ///< The block whose value comes back; null for Ones.
  int32_t levelWithin;
};

class GetMoneySoftIncrement : public BalanceInCode,
                              public ::testing::WithParamInterface<LevelCase> {
 protected:
  GetMoneySoftIncrement() {
    // A and B both have 5 levels here.
    (*balance_)["A"]->moneySoftIncrement->upgradesCount = 5;
    (*balance_)["B"]->moneySoftIncrement->upgradesCount = 5;
  }
};

// The level is passed by reference and comes back reduced by the upgrade counts of the buildings
// passed over. A level equal to a building's count still belongs to that building.
TEST_P(GetMoneySoftIncrement, WalksTheOwnedBuildingsByTheirUpgradeCounts) {
  const LevelCase& c = GetParam();
  int32_t level = c.level;
  const auto& value = balance_->GetMoneySoftIncrement(c.owned, level);
  if (c.building)
    EXPECT_EQ(value, (*balance_)[c.building]->MoneySoftIncrement());
  else
    EXPECT_EQ(value, UpgradableValue::Ones());
  EXPECT_EQ(level, c.levelWithin);
}

// With five levels each, 7 leaves 7 - 5 = 2 in B, and 11 leaves 11 - 5 - 5 = 1 beyond both, where
// Ones stands in. The unknown X uses up one level, so 2 becomes level 1 of A. With nothing owned
// the level stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Table, GetMoneySoftIncrement,
    ::testing::Values(LevelCase{"FirstBuildingLastLevel", {"A", "B"}, 5, "A", 5},
                      LevelCase{"IntoTheSecondBuilding", {"A", "B"}, 7, "B", 2},
                      LevelCase{"PastTheEnd", {"A", "B"}, 11, nullptr, 1},
                      LevelCase{"UnknownNameCountsOneLevel", {"X", "A"}, 2, "A", 1},
                      LevelCase{"LevelZero", {"A"}, 0, "A", 0},
                      LevelCase{"NothingOwned", {}, 3, nullptr, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalanceInCode, LevelsCountSumsTheUpgradeCountsUnknownNamesCountingOne) {
  // X counts one level here just as in the walk above, so the total agrees with the levels the
  // walk can place.
  EXPECT_EQ(balance_->GetMoneySoftIncrementLevelsCount({"A", "X", "C"}), 2 + 1 + 5);
}

TEST_F(BalanceInCode, ThresholdsAndIncomeRatesAtTheirEdges) {
  balance_->buildingProgressThresholds = {0.25f, 0.5f, 1.0f};
  balance_->buildingIncomeRates = {1.0f, 1.5f, 2.0f};
  // An index before the first threshold reads 0 and one past the last reads 1, so callers may ask
  // for the neighbours of a valid index.
  EXPECT_EQ(balance_->GetBuildingProgressThreshold(-1), 0);
  EXPECT_EQ(balance_->GetBuildingProgressThreshold(1), 0.5f);
  EXPECT_EQ(balance_->GetBuildingProgressThreshold(3), 1);
  // A threshold counts as soon as progress reaches it: 0.5 completes both 0.25 and 0.5. These
  // fractions are exact in a float, so comparing for equality works.
  EXPECT_EQ(balance_->GetCompleteThresholdsCount(0.5f), 2);
  EXPECT_EQ(balance_->GetCompleteThresholdsCount(0.1f), 0);
  EXPECT_EQ(balance_->GetCompleteThresholdsCount(1.0f), 3);
  EXPECT_EQ(balance_->GetBuildingIncomeRate(-1), 1);
  EXPECT_EQ(balance_->GetBuildingIncomeRate(1), 1.5f);
  // Past the end the last rate goes on applying.
  EXPECT_EQ(balance_->GetBuildingIncomeRate(9), 2);
}

TEST_F(BalanceInCode, ARepeatedElementKeepsItsFirstEntry) {
  auto block = (*balance_)["A"];
  block->elements.push_back(Entry(ElementNamed("Stone"), {99, 1, 0, 0}, 1));
  // `block` shares the table's own block, so the new entry is already in the list; Init has to
  // index it again before the repeat is noticed. The base stays 10, not 99.
  balance_->Init();
  EXPECT_TRUE(log_.Has(LogLevel::Warning, "Balance of A/Stone is repeated; the first row stands"));
  EXPECT_EQ((*block)[ElementNamed("Stone")]->price.Base, 10);
}

// --- The address and the game's own content --------------------------------------------------

TEST_F(BalanceFixture, TheGameSheetMatchesTheDefinitionsAndStartsTheSaves) {
  testing_support::TempDir saves;
  // The data directory and the distribution factory have to be set before Init, which starts
  // loading the saves. The temporary directory keeps the test away from real ones and makes sure
  // it starts with no local save.
  engine::Storage::SetDataDirectory(Engine(), saves.Path());
  Data::Progress* progress = Data::Progress::Instance();
  progress->SetDistributionFactory(&User::CreateSaveDistribution);
  progress->Init();
  ASSERT_TRUE(PumpUntil([&] { return Common::InitFramework::IsInitialized(*progress); }));
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Balance: Auto-fetching"));
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Balance fetched: True"));
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Progress distributing is started for: [Local,Remote]"));
  EXPECT_TRUE(
      log_.Has(LogLevel::Info,
               "Adding state from Local, migrated=False [initial and future] concurrents=1"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
  // No game server listens here: the remote destination may warn that it cannot reach it.
  for (const std::string& warning : log_.Texts(LogLevel::Warning))
    EXPECT_THAT(warning, ::testing::StartsWith("User saves listing failed"));
  Balance* balance = Balance::Instance();
  ASSERT_EQ(balance->buildings.size(), 4u);
  // Cottage alone is first in line, so its income multiplier and complexity are those of the first
  // place; without this call both sums below would be 0.
  balance->UpdateMultipliers({"Cottage"});
  // A first building costs thousands and earns tens a second when complete.
  const BuildingBalance& cottage = *(*balance)["Cottage"];
  double price = 0, income = 0;
  for (const auto& entry : cottage.elements) {
    // The step count comes from the building's definition, which the game goes by; the count in
    // the sheet is only compared with it.
    const int32_t steps =
        (*(*Data::Buildings::Instance())["Cottage"])[entry->Element()]->StepsCount();
    price += entry->GetPrice(0, steps);
    income += entry->Profit() * steps;
  }
  // The limits are wide on purpose of scale: they catch a price or income of the wrong magnitude
  // and leave room for tuning the sheet.
  EXPECT_GT(price, 5000);
  EXPECT_LT(price, 20000);
  EXPECT_GT(income, 50);
  EXPECT_GT(balance->BankTime()->GetValue(0), 3600);
}

}  // namespace
}  // namespace balance_test
