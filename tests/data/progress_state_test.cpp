#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "data/content/elements.h"
#include "data/progress/state.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace progress_state_test {

using Data::progress::BuildingSlot;
using Data::progress::GlobalSlot;
using Data::progress::State;
using Data::progress::StateSource;
using Data::progress::TemporalBoostInfo;
using ::testing::ElementsAre;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// Two buildings (TowerBase, Hut) and two elements, written as real resource files.
class ProgressState : public testing_support::EngineFixture {
 protected:
  // Writes all definitions before ResetEngine gets the directory, so that they are there when the
  // engine looks for them. The order of the buildings matters: a State lists its slots in the same
  // order, after the global one.
  ProgressState() {
    Write("Data/Elements", R"({"type": "Data.Elements"})");
    Write("Data/Elements/Stone", R"({"type": "Data.Element"})");
    Write("Data/Elements/Wood", R"({"type": "Data.Element"})");
    Write("Data/Buildings", R"({"type": "Data.Buildings", "buildings": [
      {"scene": "TowerBase", "elements": [{"element": {"asset": "Data/Elements/Stone"}},
                                          {"element": {"asset": "Data/Elements/Wood"}}]},
      {"scene": "Hut", "elements": []}]})");
    ResetEngine(dir_.Path());
  }

  // Maps a resource path to resources/<path>.json below the temporary directory and creates
  // missing folders, so Data/Elements can be a file and a folder side by side. The unnamed stream
  // closes at the end of its statement, which puts the text on disk before the next step.
  void Write(const std::string& path, const std::string& json) {
    const auto file = dir_.Path() / "resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

  // Gives the loaded asset itself, so tests can compare pointers to prove that a name in a text
  // was resolved to that very element.
  static Data::Element* ElementNamed(const char* name) {
    return (*Data::Elements::Instance())[name];
  }

  // Builds a Local copy from pairs of slot name and JSON text. Slots without a text keep their
  // fresh values, and problems appear in the log, so callers check log_ as well.
  static State Load(const std::vector<State::SlotText>& texts) {
    return State(StateSource::Local, {}, texts);
  }

  testing_support::TempDir dir_;
};

// Compared character by character, so member order, the indent of four spaces and the number
// format (1500.5, but 42 without a fraction) are all part of the format. An endless boost is
// written as the bare word Infinity, which standard JSON does not have.
constexpr const char* kGlobalPretty = R"({
    "version": 6,
    "offlineIncomeStartTime": 2147483647,
    "money": [
        1500.5,
        42
    ],
    "bankLevel": 0,
    "moneySoftIncrementLevel": 0,
    "vacantBuildings": [
        "Hut"
    ],
    "ownedBuildings": [
        "TowerBase"
    ],
    "temporalBoosts": [
        {
            "type": 4,
            "name": "NoAds",
            "startTime": 10,
            "expireTime": Infinity
        }
    ],
    "boostTokens": [
        0,
        2
    ]
})";
// The same state without whitespace. Other tests also use it as a valid input text.
constexpr const char* kGlobalCompact =
    R"({"version":6,"offlineIncomeStartTime":2147483647,"money":[1500.5,42],"bankLevel":0,"moneySoftIncrementLevel":0,"vacantBuildings":["Hut"],"ownedBuildings":["TowerBase"],"temporalBoosts":[{"type":4,"name":"NoAds","startTime":10,"expireTime":Infinity}],"boostTokens":[0,2]})";
// Wood stands before Stone because FillGolden adds it first, although the building definition
// names Stone first.
constexpr const char* kBuildingPretty = R"({
    "version": 6,
    "level": 0,
    "decorBits": 5,
    "_elements": [
        {
            "e": "Wood",
            "d": {
                "step": 7,
                "level": 0,
                "isRewarded": false
            }
        },
        {
            "e": "Stone",
            "d": {
                "step": 0,
                "level": 0,
                "isRewarded": true
            }
        }
    ]
})";
constexpr const char* kBuildingCompact =
    R"({"version":6,"level":0,"decorBits":5,"_elements":[{"e":"Wood","d":{"step":7,"level":0,"isRewarded":false}},{"e":"Stone","d":{"step":0,"level":0,"isRewarded":true}}]})";

/// The state that the golden texts describe.
void FillGolden(State& state) {
  GlobalSlot& global = state.Global();
  // A fresh global slot lacks its optional lists, so they are created before the lines below fill
  // them. The owned buildings are not set here: TowerBase in the golden text comes from the fresh
  // state.
  global.CreateLists();
  global.money = {1500.5, 42};
  global.vacantBuildings = {"Hut"};
  global.temporalBoosts.push_back({Data::Boosts::BoostType::RemoveAds, "NoAds", 10, kInf});
  global.boostTokens = {0, 2};
  BuildingSlot* base = nullptr;
  // A failed ASSERT leaves only this helper, not the calling test, which would go on with a
  // half-filled state.
  ASSERT_TRUE(state.TryGetBuilding("TowerBase", base));
  base->decorBits = 5;
  // The order of these two calls decides the order of the elements in the written text.
  base->GetOrAdd((*Data::Elements::Instance())["Wood"]).step = 7;
  base->GetOrAdd((*Data::Elements::Instance())["Stone"]).isRewarded = true;
}

// Goes full circle for both layouts: a filled state must give the golden text, and the state read
// from that text must give it again. A value lost in reading therefore shows up in the second
// comparison.
TEST_F(ProgressState, WritesGoldenTextsAndReadsThemBack) {
  struct Case {
    bool pretty;
    const char* global;
    const char* building;
  };
  const Case cases[] = {{true, kGlobalPretty, kBuildingPretty},
                        {false, kGlobalCompact, kBuildingCompact}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pretty ? "pretty" : "compact");
    State written(StateSource::Local, {});
    FillGolden(written);
    BuildingSlot* base = nullptr;
    ASSERT_TRUE(written.TryGetBuilding("TowerBase", base));
    EXPECT_EQ(written.Global().ToJson(c.pretty), c.global);
    EXPECT_EQ(base->ToJson(c.pretty), c.building);

    State read = Load({{"global", c.global}, {"TowerBase", c.building}});
    // From here on base points into the state that was read and no longer into the written one.
    ASSERT_TRUE(read.TryGetBuilding("TowerBase", base));
    EXPECT_EQ(read.Global().ToJson(c.pretty), c.global);
    EXPECT_EQ(base->ToJson(c.pretty), c.building);
    ASSERT_EQ(base->elements.size(), 2u);
    EXPECT_EQ(base->elements[0].element.Get(), ElementNamed("Wood"));
    EXPECT_EQ(base->Find(ElementNamed("Wood"))->step, 7);
    EXPECT_TRUE(base->Find(ElementNamed("Stone"))->isRewarded);
    // decorBits 5 is binary 101, so two bits are set.
    EXPECT_EQ(base->DecorCount(), 2);
    // Reading must not mark anything, or a state would count as changed right after loading.
    for (const auto& [name, slot] : read)
      EXPECT_EQ(slot->dirtyBits, 0) << name;
  }
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ProgressState, TheLedgerOfGrantedPurchasesIsWrittenOnlyWhenItHoldsOne) {
  State state(StateSource::Local, State::TimePoint{});
  FillGolden(state);
  // FillGolden adds no purchases, so the text must match the golden one, which has no such member
  // at all, not even an empty list.
  EXPECT_EQ(state.Global().ToJson(false), kGlobalCompact);
  state.Global().grantedPurchases = {"local-1", "local-2"};
  const std::string text = state.Global().ToJson(false);
  // The ledger comes last, after boostTokens, and leaves the rest of the text as it was.
  EXPECT_TRUE(text.ends_with(R"("boostTokens":[0,2],"grantedPurchases":["local-1","local-2"]})"))
      << text;
  State read = Load({{"global", text}});
  EXPECT_THAT(read.Global().grantedPurchases, ElementsAre("local-1", "local-2"));
}

TEST_F(ProgressState, ReadsTheBareInfinityTokenAsAnEndlessBoost) {
  State read = Load({{"global", kGlobalCompact}});
  ASSERT_EQ(read.Global().temporalBoosts.size(), 1u);
  const TemporalBoostInfo& boost = read.Global().temporalBoosts[0];
  EXPECT_TRUE(std::isinf(boost.expireTime) && boost.expireTime > 0);
  EXPECT_TRUE(boost.IsInfinite());
  // The boost starts at 10 and has no end, so it is active at any later time, but not yet at 9.
  EXPECT_TRUE(boost.IsActive(1e12));
  EXPECT_FALSE(boost.IsActive(9));
}

// The members come in another order than the writer uses, with unknown ones between them. None of
// this may raise an error or disturb the known values.
TEST_F(ProgressState, MatchesMembersByNameAndIgnoresExtraOnes) {
  State read = Load({{"global", R"({"boostTokens": [3], "extra": {"a": [1, 2]},
      "ownedBuildings": ["TowerBase", "Hut"], "money": [5, 6], "version": 4, "bankLevel": 2})"},
                     {"Hut", R"({"decorBits": 3, "unknown": true, "level": 3})"}});
  const GlobalSlot& global = read.Global();
  EXPECT_EQ(global.version, 4);
  EXPECT_THAT(global.money, ElementsAre(5, 6));
  EXPECT_EQ(global.bankLevel, 2);
  EXPECT_THAT(global.ownedBuildings, ElementsAre("TowerBase", "Hut"));
  EXPECT_THAT(global.boostTokens, ElementsAre(3));
  // Absent from the text, so the default stays; the same goes for the version 6 of Hut below.
  EXPECT_EQ(global.offlineIncomeStartTime, 2147483647.0);
  BuildingSlot* hut = nullptr;
  ASSERT_TRUE(read.TryGetBuilding("Hut", hut));
  EXPECT_EQ(hut->decorBits, 3);
  EXPECT_EQ(hut->level, 3);
  EXPECT_EQ(hut->version, 6);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

// A text that fails at any point must leave its slot as in a fresh state, even if earlier members
// were valid. In the late type error, version 2 and money [1, 2] are readable before the string in
// boostTokens fails, yet neither may be kept. The other slot still has to load.
TEST_F(ProgressState, AppliesASlotTextAllOrNothing) {
  const std::string global = kGlobalCompact;
  const std::string building = kBuildingCompact;
  struct Case {
    const char* name;
    std::string globalText;
    std::string buildingText;
  };
  // Each case spoils exactly one of the two texts, which lets the checks below derive everything
  // from globalBad.
  const Case cases[] = {
      {"truncated global", global.substr(0, global.size() / 2), building},
      {"truncated building", global, building.substr(0, building.size() - 3)},
      {"late type error", R"({"version": 2, "money": [1, 2], "boostTokens": ["x"]})", building},
      {"late element error", global,
       R"({"version": 2, "decorBits": 9, "_elements": [{"e": "Wood", "d": 5}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    State read = Load({{"global", c.globalText}, {"TowerBase", c.buildingText}});
    State fresh(StateSource::Local, {});
    BuildingSlot* base = nullptr;
    BuildingSlot* freshBase = nullptr;
    ASSERT_TRUE(read.TryGetBuilding("TowerBase", base));
    ASSERT_TRUE(fresh.TryGetBuilding("TowerBase", freshBase));
    const bool globalBad = c.globalText != global;
    // The spoiled slot must equal the fresh one and the intact slot must differ from it. Checking
    // both sides shows that the error stayed within its own slot.
    EXPECT_EQ(read.Global().ToJson(false) == fresh.Global().ToJson(false), globalBad);
    EXPECT_EQ(base->ToJson(false) == freshBase->ToJson(false), !globalBad);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, globalBad ? "global" : "TowerBase"));
  }
}

// Slot names are case-sensitive, so towerbase is as unknown as Castle. An unknown or repeated
// element costs only that entry: Stone comes after both and is still read.
TEST_F(ProgressState, IgnoresUnknownSlotsAndDropsUnknownOrRepeatedElements) {
  State read = Load({{"Castle", kBuildingCompact},
                     {"towerbase", kBuildingCompact},
                     {"TowerBase", R"({"_elements": [
                        {"e": "Gold", "d": {"step": 1}}, {"e": "Wood", "d": {"step": 2}},
                        {"e": "Wood", "d": {"step": 3}}, {"e": "Stone", "d": {"step": 4}}]})"}});
  EXPECT_TRUE(log_.Has(engine::LogLevel::Error, "Unknown slot Castle"));
  EXPECT_TRUE(log_.Has(engine::LogLevel::Error, "Unknown slot towerbase"));
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, "Gold"));
  // Castle, towerbase, Gold and the second Wood give one error each.
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 4u);
  BuildingSlot* base = nullptr;
  ASSERT_TRUE(read.TryGetBuilding("TowerBase", base));
  ASSERT_EQ(base->elements.size(), 2u);
  // The first entry wins; the repeated one with step 3 is dropped.
  EXPECT_EQ(base->Find(ElementNamed("Wood"))->step, 2);
  EXPECT_EQ(base->Find(ElementNamed("Stone"))->step, 4);
  BuildingSlot* none = nullptr;
  EXPECT_FALSE(read.TryGetBuilding("Castle", none));
  EXPECT_EQ(none, nullptr);
}

TEST_F(ProgressState, FindsElementsAfterTheMapIsCopiedClearedOrRefilled) {
  Data::Element* wood = ElementNamed("Wood");
  Data::Element* stone = ElementNamed("Stone");
  BuildingSlot slot;
  slot.GetOrAdd(wood).step = 1;
  slot.GetOrAdd(stone).step = 2;
  EXPECT_EQ(&slot.GetOrAdd(wood), slot.Find(wood));
  ASSERT_EQ(slot.elements.size(), 2u);

  BuildingSlot copy = slot;
  copy.GetOrAdd(stone).step = 3;  // the records are shared, the index is the copy's own
  EXPECT_EQ(slot.Find(stone)->step, 3);
  EXPECT_EQ(copy.elements.size(), 2u);

  slot.elements.clear();
  EXPECT_EQ(slot.Find(wood), nullptr);
  slot.elements.push_back(
      {engine::Ref<Data::Element>(stone), std::make_shared<BuildingSlot::ElementData>()});
  slot.elements.push_back(
      {engine::Ref<Data::Element>(wood), std::make_shared<BuildingSlot::ElementData>()});
  slot.elements[1].data->step = 7;
  EXPECT_EQ(slot.Find(wood)->step, 7);
  EXPECT_EQ(slot.Find(stone), slot.elements[0].data.get());
  EXPECT_EQ(copy.Find(wood)->step, 1);
}

// Building slots in their own form are read without a document; every text must read exactly
// as through the document, and only odd texts may take that longer way.
TEST_F(ProgressState, BuildingSlotTextsReadTheSameWithOrWithoutADocument) {
  BuildingSlot own;
  own.version = 5;
  own.decorBits = 6;
  own.GetOrAdd(ElementNamed("Wood")) = {3, 1, true};
  own.GetOrAdd(ElementNamed("Stone")).step = -2;
  struct Case {
    std::string text;
    bool scanned;
  };
  const std::vector<Case> cases = {
      {own.ToJson(false), true},
      {own.ToJson(true), true},
      {"{}", true},
      {R"( {"_elements": [], "decorBits": 1} )", true},
      {R"({"_elements": [{}, {"e": "Wood"}, {"d": {"step": 4}}, {"e": "Wood"}]})", true},
      {R"({"version": -0, "level": 2147483647, "_elements": [{"d": {}, "e": "Stone"}]})", true},
      {R"({"_elements": [{"e": "Gold", "d": {"step": 1}}]})", true},
      {R"({"decorBits": 3, "decorBits": 4})", false},
      {R"({"_elements": [{"e": "Wood", "e": "Stone"}]})", false},
      {R"({"extra": 1, "decorBits": 2})", false},
      {R"({"_elements": [{"e": "Wood", "d": {"step": 3.0}}]})", false},
      {R"({"_elements": [{"e": "Wood", "d": {"step": 1e1}}]})", false},
      {R"({"_elements": [{"e": "Wood", "d": {"step": 2147483648}}]})", false},
      {R"({"_elements": [{"e": "Wood", "d": {"step": "1"}}]})", false},
      {R"({"_elements": [{"e": "Wood", "d": {"isRewarded": 1}}]})", false},
      {R"({"_elements": [{"e": "Wood", "d": {"step": Infinity}}]})", false},
      {R"({"_elements": [{"e": "W\u006fod", "d": {"step": 5}}]})", false},
      {"{\"_elements\": [{\"e\": \"W\xC3\xB6od\"}]}", false},
      {"{\"_elements\": [{\"e\": \"W\xC3od\"}]}", false},
      {R"({"_elements": [{"e": "Wood"}],})", false},
      {R"({"_elements": [{"e": "Wood"}]} x)", false},
      {R"({"level": 012})", false},
      {R"({"level": true})", false},
      {R"({"_elements": null})", false},
      {R"({"_elements": [{"e": "Wood", "d": {"step": 1}})", false},
      {"\xEF\xBB\xBF{\"decorBits\": 1}", false},
      {"[]", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BuildingSlot::ScanText(c.text).has_value(), c.scanned);
    BuildingSlot scanned;
    BuildingSlot parsed;
    std::string scanError;
    std::string parseError;
    const bool scanRead = scanned.FromJson(c.text, scanError);
    const bool parseRead = parsed.Slot::FromJson(c.text, parseError);
    EXPECT_EQ(scanRead, parseRead);
    EXPECT_EQ(scanError, parseError);
    EXPECT_EQ(scanned.DroppedOnLoad(), parsed.DroppedOnLoad());
    EXPECT_EQ(scanned.ToJson(false), parsed.ToJson(false));
  }
}

TEST_F(ProgressState, FreshStateHoldsOneSlotPerDefinitionAndKnowsWhatIsInitial) {
  // The third argument is the version, and each slot takes it over.
  State fresh(StateSource::Remote, {}, 3);
  std::vector<std::string> names;
  for (const auto& [name, slot] : fresh) {
    names.push_back(name);
    EXPECT_EQ(slot->version, 3);
    EXPECT_EQ(slot->dirtyBits, 0);
  }
  // The global slot comes first, then the buildings in the order of their definition.
  EXPECT_THAT(names, ElementsAre("global", "TowerBase", "Hut"));
  EXPECT_EQ(fresh.Source(), StateSource::Remote);
  EXPECT_THAT(fresh.OwnedBuildings(), ElementsAre("TowerBase"));
  EXPECT_FALSE(fresh.Global().IsInitial());  // its optional lists are absent
  EXPECT_TRUE(fresh.Buildings().at("Hut")->IsInitial());

  // Writing and reading the fresh global slot gives it the lists it lacked, and so it becomes
  // initial. A level alone does not make Hut count as progress.
  State read = Load({{"global", fresh.Global().ToJson(true)}, {"Hut", R"({"level": 3})"}});
  EXPECT_TRUE(read.Global().IsInitial());
  EXPECT_TRUE(read.Buildings().at("Hut")->IsInitial());

  struct Case {
    const char* text;
    bool initial;
  };
  // Bank level, money, vacant or additional owned buildings, tokens and boosts each end the
  // initial state. The soft increment level and the offline income start time do not.
  const Case cases[] = {
      {R"({})", true},
      {R"({"bankLevel": 1})", false},
      {R"({"money": [0, 1]})", false},
      {R"({"moneySoftIncrementLevel": 4, "offlineIncomeStartTime": 7})", true},
      {R"({"vacantBuildings": ["Hut"]})", false},
      {R"({"ownedBuildings": ["TowerBase", "Hut"]})", false},
      {R"({"boostTokens": [0]})", false},
      {R"({"temporalBoosts": [{"name": "x"}]})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Load({{"global", c.text}}).Global().IsInitial(), c.initial);
  }

  State marked = Load({{"global", R"({"bankLevel": 1})"}, {"Hut", R"({"decorBits": 1})"}});
  // Position 33 is taken modulo 32, so bit 1 is set and the value is 2. TowerBase got no text and
  // is still initial, so it stays unmarked.
  marked.SetDirtyNonInitial(33);
  EXPECT_EQ(marked.Global().dirtyBits, 2);
  EXPECT_EQ(marked.Buildings().at("Hut")->dirtyBits, 2);
  EXPECT_EQ(marked.Buildings().at("TowerBase")->dirtyBits, 0);
}

// Shows which repairs are silent and which are logged. Filling money up to two entries and
// restoring TowerBase to an empty owned list log nothing. A negative or non-finite amount becomes
// 0, and an unknown building name is dropped, with one error for each. A third money entry is
// kept.
TEST_F(ProgressState, ValidatesALoadedState) {
  struct Case {
    const char* text;
    std::vector<double> money;
    std::vector<std::string> owned;
    std::vector<std::string> vacant;
    size_t errors;
  };
  const Case cases[] = {
      {R"({"money": []})", {0, 0}, {"TowerBase"}, {}, 0},
      {R"({"money": [7]})", {7, 0}, {"TowerBase"}, {}, 0},
      {R"({"money": [-1, NaN, 3]})", {0, 0, 3}, {"TowerBase"}, {}, 2},
      {R"({"money": [Infinity, -Infinity]})", {0, 0}, {"TowerBase"}, {}, 2},
      {R"({"ownedBuildings": ["TowerBase", "../../etc", "Hut"]})",
       {0, 0},
       {"TowerBase", "Hut"},
       {},
       1},
      {R"({"ownedBuildings": []})", {0, 0}, {"TowerBase"}, {}, 0},
      {R"({"ownedBuildings": ["Castle"], "vacantBuildings": ["hut", "Hut"]})",
       {0, 0},
       {"TowerBase"},
       {"Hut"},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log_.Clear();
    const State read = Load({{"global", c.text}});
    EXPECT_EQ(read.Global().money, c.money);
    EXPECT_EQ(read.Global().ownedBuildings, c.owned);
    EXPECT_EQ(read.Global().vacantBuildings, c.vacant);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), c.errors);
  }
}

// Hard money is the second entry of the list. The fraction is cut toward zero, so -3.7 gives -3,
// and values beyond the range stop at its ends. NaN gives 0, since no integer stands for it.
TEST(ProgressMoneyHard, TruncatesAndClampsToThe32BitRange) {
  struct Case {
    double hard;
    int32_t expected;
  };
  const Case cases[] = {
      {42.9, 42},
      {-3.7, -3},
      {2147483647.0, 2147483647},
      {1e12, 2147483647},
      {-1e12, -2147483647 - 1},
      {kInf, 2147483647},
      {kNaN, 0},
  };
  for (const Case& c : cases) {
    GlobalSlot slot;
    slot.money = {0, c.hard};
    EXPECT_EQ(slot.MoneyHard(), c.expected) << c.hard;
  }
  // With one entry there is no hard amount to read, and the result is 0.
  GlobalSlot shortMoney;
  shortMoney.money = {5};
  EXPECT_EQ(shortMoney.MoneyHard(), 0);
}

TEST(ProgressTemporalBoost, SortsFiniteFirstThenByStartInATotalOrder) {
  auto boost = [](double start, double expire) {
    return TemporalBoostInfo{Data::Boosts::BoostType::IncomeRate, "b", start, expire};
  };
  std::vector<TemporalBoostInfo> list = {boost(20, 30), boost(5, kInf), boost(10, 40)};
  std::sort(list.begin(), list.end());
  // Of the two finite boosts the one starting at 10 comes first. The endless boost goes last
  // although it starts at 5, before both of them.
  EXPECT_EQ(list[0].startTime, 10);
  EXPECT_EQ(list[1].startTime, 20);
  EXPECT_TRUE(list[2].IsInfinite());

  // NaN and infinite times are mixed in because a plain less-than on NaN is no consistent order,
  // which std::sort requires. The loops go through all pairs and triples: equal to itself,
  // opposite sign when swapped, and transitive.
  const std::vector<TemporalBoostInfo> values = {
      boost(kNaN, 1), boost(kNaN, kInf),  boost(-kInf, 1), boost(0, kNaN),   boost(0, 1),
      boost(3, kInf), boost(kInf, -kInf), boost(2, 2),     boost(kNaN, kNaN)};
  for (const auto& a : values) {
    EXPECT_EQ(a.CompareTo(a), 0);
    for (const auto& b : values) {
      EXPECT_EQ(a.CompareTo(b), -b.CompareTo(a));
      for (const auto& c : values) {
        if (a.CompareTo(b) <= 0 && b.CompareTo(c) <= 0) {
          EXPECT_LE(a.CompareTo(c), 0);
        }
      }
    }
  }
  // A NaN start sorts even before minus infinity, as both boosts here have a finite end.
  EXPECT_LT(boost(kNaN, 1).CompareTo(boost(-kInf, 1)), 0);
  // With equal starts, a NaN end counts as not infinite and sorts before the endless boost.
  EXPECT_LT(boost(kNaN, kNaN).CompareTo(boost(kNaN, kInf)), 0);
}

TEST(ProgressSlotDirtyBits, TakesBitPositionsModulo32) {
  BuildingSlot slot;
  slot.SetDirty(1);
  EXPECT_EQ(slot.dirtyBits, 2);
  // 32 modulo 32 is bit 0, which adds 1 to the 2 already there.
  slot.SetDirty(32);
  EXPECT_EQ(slot.dirtyBits, 3);
  slot.SetDirty(8);  // outside the byte
  EXPECT_EQ(slot.dirtyBits, 3);
  EXPECT_TRUE(slot.IsDirty(33));
  slot.UnsetDirty(0);
  EXPECT_FALSE(slot.IsDirty(0));
  // Without a position all eight bits are set. The call below then takes bit 1 away again.
  slot.SetDirty();
  EXPECT_EQ(slot.dirtyBits, 255);
  slot.UnsetDirty(-31);  // -31 is bit 1 modulo 32 as an unsigned position
  EXPECT_FALSE(slot.IsDirty(1));
}

}  // namespace progress_state_test
