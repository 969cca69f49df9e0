#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/content/boosts/boost.h"
#include "data/content/boosts/boost_token.h"
#include "data/content/boosts/income_rate.h"
#include "data/content/boosts/money_hard.h"
#include "data/content/boosts/offline_income.h"
#include "data/content/boosts/passive_income.h"
#include "data/content/boosts/random_source.h"
#include "data/content/boosts/remove_ads.h"
#include "data/content/boosts/roulette.h"
#include "engine/application/culture.h"
#include "engine/core/resources.h"
#include "engine/random/random.h"
#include "foundation/localisation/localizator.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using Data::Boosts::Boost;
using Data::Boosts::BoostToken;
using Data::Boosts::BoostType;
using Data::Boosts::Roulette;
using engine::LogLevel;
using testing::ElementsAre;

// Lower-case texts show that every label goes through FirstCapitalized.
constexpr const char* kTranslations =
    "Key\tEnglish\n"
    "Second\ts\nMinute\tm\nHour\th\nDay\td\nMonth\tmo\nForever\tforever\n"
    "Boost_IncomeRate_Name\tincome boost\n"
    "Boost_IncomeRate_Major\tincome\n"
    "Boost_IncomeRate_Minor\tall income multiplied\n"
    "Boost_OfflineIncome_Major\t+{0} offline\n"
    "Boost_RemoveAds_Major\tno ads\n"
    "Boost_MoneySoft_Major\tinstant income\n"
    "Boost_MoneySoft_Minor\tincome of {0}\n"
    "Boost_TimeMachine_Major\ttime machine\n"
    "Boost_TimeMachine_Minor\tskip {0}\n"
    "Boost_MoneyHard_Minor\thard currency\n"
    "Boost_HardPack_Minor\tcrystals\n"
    "Boost_Roulette_Major\troulette\n"
    "Boost_Roulette_Minor\tspin to win\n"
    "Boost_BoostToken_Minor\tuse later\n"
    "Boost_TokenPack_Major\t{0} boosts\n"
    "Boost_PlainToken_Major\tboost token\n"
    "Boost_BadToken_Major\t{1} boosts\n";

// Shared base of the fixtures below. Language, translations and the income hook live outside the
// engine, so the destructor has to undo them or one test's values would reach the next.
class BoostTest : public testing_support::EngineFixture {
 protected:
  BoostTest() {
    // Fixes the language, so that the expected texts do not depend on the machine that runs the
    // tests.
    engine::Culture::SetCurrent(engine::SystemLanguage::English);
    Tolvenex::Localizator::Parse(kTranslations);
  }
  ~BoostTest() override {
    // A hook may capture a test's local variables by reference, which are gone once the test body
    // ends; clearing it here keeps a later test from calling it.
    Data::Boosts::PassiveIncome::SetIncomeForDuration({});
    Tolvenex::Localizator::Reset();
    engine::Culture::ResetCurrent();
  }

 public:
  /// The boost as an asset at Data/Boosts/<name>, so that it has its name and got Awake.
  template <class T>
  T* Add(const std::string& name, const std::function<void(T&)>& setup = {}) {
    // The resources take ownership and the caller gets a plain pointer that it must not delete.
    // The setup has to run before the boost is registered, because Awake runs during registration
    // and already inspects the fields: a roulette without prizes or a token without a reference
    // logs its error at that point.
    auto boost = std::make_unique<T>();
    if (setup) setup(*boost);
    return static_cast<T*>(Engine().resources().Add("Data/Boosts/" + name, std::move(boost)));
  }
};

// --- Texts of each kind -----------------------------------------------------------------------

struct LabelCase {
  // One row of the label table: how to build a boost and the texts it must then give. The label
  // also serves as the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* label;
  // A factory and not a finished boost, because the rows are built when the tests are registered,
  // before a fixture with an engine exists.
  std::function<Boost*(BoostTest&)> make;
  BoostType type;
  std::string typeName;
  std::string buttonTitle, buttonHint, modalTitle;
  // Empty means that the boost has no hint at all, which differs from a hint with an empty text.
  std::optional<std::string> modalHint;
  std::string modalBody;
  // Found by googletest through argument-dependent lookup; without it a failing row would be
  // printed as raw bytes.
  friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.label; }
};

class BoostLabels : public BoostTest, public testing::WithParamInterface<LabelCase> {};

TEST_P(BoostLabels, EachTextTakesItsKindsLabelOrNumber) {
  const LabelCase& c = GetParam();
  Boost* boost = c.make(*this);
  // Stops the test here, since the checks below dereference the pointer.
  ASSERT_NE(boost, nullptr);
  EXPECT_EQ(boost->Type(), c.type);
  EXPECT_EQ(boost->TypeName(), c.typeName);
  EXPECT_EQ(boost->ButtonTitle(), c.buttonTitle);
  EXPECT_EQ(boost->ButtonHint(), c.buttonHint);
  EXPECT_EQ(boost->ModalTitle(), c.modalTitle);
  EXPECT_EQ(boost->ModalHint(), c.modalHint);
  EXPECT_EQ(boost->ModalBody(), c.modalBody);
  // A label can look right and still have logged a formatting problem on the way, so the log must
  // be free of both levels.
  EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BoostLabels,
    testing::Values(LabelCase{"IncomeRate",
                              [](BoostTest& t) -> Boost* {
                                return t.Add<Data::Boosts::IncomeRate>("IncomeX3", [](auto& b) {
                                  b.rate = 3;
                                  // 5400 seconds are 1 hour and 30 minutes, shown as "1h 30m".
                                  b.duration = 5400;
                                });
                              },
                              BoostType::IncomeRate, "IncomeRate", "Income ×3", "1h 30m",
                              "Income ×3", "All income multiplied", "1h 30m"},
                    LabelCase{"OfflineIncome",
                              [](BoostTest& t) -> Boost* {
                                return t.Add<Data::Boosts::OfflineIncome>("Offline", [](auto& b) {
                                  // The two durations go to different texts: 7200 seconds fill the
                                  // title as "+2h offline", while 86400 seconds give "1d" in the
                                  // hint and the body.
                                  b.addDuration = 7200;
                                  b.duration = 86400;
                                });
                              },
                              BoostType::OfflineIncome, "OfflineIncome", "+2h offline", "1d",
                              "+2h offline", std::nullopt, "1d"},
                    LabelCase{"RemoveAdsForever",
                              [](BoostTest& t) -> Boost* {
                                return t.Add<Data::Boosts::RemoveAds>(
                                    "NoAds", [](auto& b) { b.duration = 1e9; });
                              },
                              BoostType::RemoveAds, "RemoveAds", "No ads", "forever", "No ads",
                              std::nullopt, "Forever"},
                    LabelCase{"PassiveIncomeBeforeTheIncomeController",
                              [](BoostTest& t) -> Boost* {
                                return t.Add<Data::Boosts::PassiveIncome>(
                                    "Soft", [](auto& b) { b.duration = 3600; });
                              },
                              BoostType::PassiveIncome, "MoneySoft", "1h", "0", "Instant income",
                              "Income of 1h", "0"},
                    LabelCase{"TimeMachine",
                              [](BoostTest& t) -> Boost* {
                                return t.Add<Data::Boosts::PassiveIncome>("Machine", [](auto& b) {
                                  // The flag leaves the type at PassiveIncome but changes the type
                                  // name, and with it the label keys, from MoneySoft to
                                  // TimeMachine.
                                  b.isTimeMachine = true;
                                  b.duration = 14400;
                                });
                              },
                              BoostType::PassiveIncome, "TimeMachine", "4h", "0", "Time machine",
                              "Skip 4h", "0"},
                    LabelCase{"MoneyHardKeysItsHintByItsOwnName",
                              [](BoostTest& t) -> Boost* {
                                return t.Add<Data::Boosts::MoneyHard>(
                                    "HardPack", [](auto& b) { b.amount = 50; });
                              },
                              BoostType::MoneyHard, "MoneyHard", "50", "Crystals", "Crystals",
                              "Hard currency", "50"},
                    LabelCase{"RouletteTakesTheDefaults",
                              [](BoostTest& t) -> Boost* {
                                return t.Add<Roulette>("Wheel", [](auto& b) {
                                  // One default prize is enough to keep Awake from logging that
                                  // the roulette has no prizes, which would break the check for an
                                  // empty log.
                                  b.prizes.push_back(Roulette::Prize{});
                                });
                              },
                              BoostType::Roulette, "Roulette", "Roulette", "Spin to win",
                              "Roulette", "Spin to win", "Spin to win"},
                    LabelCase{"BoostTokenCountsByItsOwnNameAndNamesItsReference",
                              [](BoostTest& t) -> Boost* {
                                // Registered before the token, whose Awake looks at the reference.
                                // The modal title "Income boost" is this boost's Name label, while
                                // "3 boosts" puts the token's own count into
                                // Boost_TokenPack_Major.
                                auto* income = t.Add<Data::Boosts::IncomeRate>("Income");
                                return t.Add<BoostToken>("TokenPack", [income](auto& b) {
                                  b.referenceBoost = engine::Ref<Boost>(income);
                                  b.tokensCount = 3;
                                });
                              },
                              BoostType::BoostToken, "BoostToken", "3 boosts", "Use later",
                              "Income boost", std::nullopt, "3 boosts"}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.label); });

// The flag of GetLabel picks the middle part of the key: true takes the type's name and false the
// asset's, so Minor gives Boost_MoneyHard_Minor or Boost_HardPack_Minor.
TEST_F(BoostTest, LabelKeysNameTheTypeOrTheAssetAndTheIntent) {
  auto* hard = Add<Data::Boosts::MoneyHard>("HardPack");
  EXPECT_EQ(hard->GetLabel(Boost::LabelIntent::Minor, true), "Hard currency");
  EXPECT_EQ(hard->GetLabel(Boost::LabelIntent::Minor, false), "Crystals");
  // A key without a translation shows as itself.
  EXPECT_EQ(hard->GetLabel(Boost::LabelIntent::Name, false), "Boost_HardPack_Name");
  EXPECT_EQ(Boost::LabelIntentName(Boost::LabelIntent::Major), "Major");
  // A number that matches no kind gets a fallback name.
  EXPECT_EQ(Data::Boosts::BoostTypeName(static_cast<BoostType>(7)), "Unknown");
}

TEST_F(BoostTest, PassiveIncomeAsksTheIncomeHookForItsDurationAtTheOfflineRate) {
  std::vector<std::pair<double, bool>> asked;
  // Records the arguments of every call, so that the test can check the duration and the offline
  // flag as well as how often the hook was asked.
  Data::Boosts::PassiveIncome::SetIncomeForDuration([&asked](double duration, bool offline) {
    asked.emplace_back(duration, offline);
    return 1500.0;
  });
  auto* soft = Add<Data::Boosts::PassiveIncome>("Soft", [](auto& b) { b.duration = 600; });
  EXPECT_EQ(soft->MoneySoftAmount(), 1500.0);
  EXPECT_EQ(soft->ButtonHint(), "1.5a");
  EXPECT_EQ(soft->ModalBody(), "1.5a");
  // Three reads lead to three calls: the amount is asked for anew each time and not kept, so a
  // text follows the current income.
  EXPECT_THAT(asked,
              ElementsAre(std::pair(600.0, true), std::pair(600.0, true), std::pair(600.0, true)));

  // Without a hook the amount falls back to 0 instead of calling an empty function, which would
  // throw.
  Data::Boosts::PassiveIncome::SetIncomeForDuration({});
  EXPECT_EQ(soft->MoneySoftAmount(), 0.0);
}

TEST_F(BoostTest, TokenTitleFormatsOnlyWhatItsTextHolds) {
  auto* income = Add<Data::Boosts::IncomeRate>("Income");
  // Both tokens differ only in their asset name, which selects the Major text that the count of 2
  // is formatted into.
  const auto token = [&](const char* name) {
    return Add<BoostToken>(name, [income](auto& b) {
      b.referenceBoost = engine::Ref<Boost>(income);
      b.tokensCount = 2;
    });
  };
  // This text has no placeholder, so the count is left out and that alone gives no warning.
  EXPECT_EQ(token("PlainToken")->ButtonTitle(), "Boost token");
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
  // A placeholder past the one argument: shown as written, and logged.
  EXPECT_EQ(token("BadToken")->ButtonTitle(), "{1} boosts");
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1u);
}

TEST_F(BoostTest, TokenShowsAndCountsAsItsReference) {
  engine::Sprite icon;
  auto* income = Add<Data::Boosts::IncomeRate>("Income", [&icon](auto& b) { b.icon = &icon; });
  auto* token = Add<BoostToken>(
      "TokenPack", [income](auto& b) { b.referenceBoost = engine::Ref<Boost>(income); });
  // Compared by address: the token hands out the very sprite of its reference and not one of its
  // own.
  EXPECT_EQ(token->Icon(), &icon);
  EXPECT_EQ(token->TokenType(), BoostType::IncomeRate);
  // The count was not set, so this is the default of one token.
  EXPECT_EQ(token->TokensCount(), 1);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

// Two references are unusable: none at all, and one that leads to another token. Both are logged
// while the token is being added, and the token then reports its own type, no icon and an empty
// title.
TEST_F(BoostTest, TokenWithoutAUsableReferenceIsLoggedAndCreditsNoBoost) {
  auto* lost = Add<BoostToken>("Lost");
  EXPECT_TRUE(log_.Has(LogLevel::Error, "BoostToken 'Lost' refers to no boost"));
  auto* chained =
      Add<BoostToken>("Chained", [lost](auto& b) { b.referenceBoost = engine::Ref<Boost>(lost); });
  EXPECT_TRUE(log_.Has(LogLevel::Error, "BoostToken 'Chained' refers to another token"));
  for (BoostToken* token : {lost, chained}) {
    EXPECT_EQ(token->TokenType(), BoostType::BoostToken);
    EXPECT_EQ(token->Icon(), nullptr);
    EXPECT_EQ(token->ModalTitle(), "");
  }
}

// --- The weighted draw ------------------------------------------------------------------------

/// Hands out scripted draws and records the bound of each.
class ScriptedSource : public Data::Boosts::RandomSource {
 public:
  explicit ScriptedSource(std::deque<int64_t> draws) : draws_(std::move(draws)) {}
  int64_t Below(int64_t bound) override {
    bounds.push_back(bound);
    // Once the script has run out the draw is 0, which lies within any positive bound. Scripted
    // values are returned as they are, so a test has to pick them below the bound it expects.
    const int64_t r = draws_.empty() ? 0 : draws_.front();
    if (!draws_.empty()) draws_.pop_front();
    return r;
  }
  // Public, so that tests can check both how often a draw was made and from what range.
  std::vector<int64_t> bounds;

 private:
  std::deque<int64_t> draws_;
};

class RouletteTest : public BoostTest {
 protected:
  // Builds a wheel whose prize i has weights[i] outcomes. Each prize refers to its own boost, so
  // comparing boost pointers tells the prizes apart. The prizes are added from within the setup,
  // and so are registered before the wheel itself.
  Roulette* Wheel(const std::vector<int32_t>& weights) {
    return Add<Roulette>("Wheel", [&](Roulette& r) {
      for (size_t i = 0; i < weights.size(); ++i) {
        auto* prize = Add<Data::Boosts::MoneyHard>("Prize" + std::to_string(i));
        r.prizes.push_back({weights[i], engine::Ref<Boost>(prize)});
      }
    });
  }
};

// A drawn number and the index of the prize it must land on.
struct DrawCase {
  int64_t r;
  int32_t index;
};

class RouletteDraw : public RouletteTest, public testing::WithParamInterface<DrawCase> {};

// The weights 1, 0 and 3 split the range 0 to 3 into shares: 0 belongs to prize 0, prize 1 has no
// share, and 1 to 3 belong to prize 2. A draw of 1 therefore has to step over the prize with no
// weight.
TEST_P(RouletteDraw, TheDrawFallsInOnePrizesShareAndZeroWeightsAreSkipped) {
  Roulette* wheel = Wheel({1, 0, 3});
  ScriptedSource source({GetParam().r});
  // A value that no roll returns, so the check below fails if Roll leaves the index untouched.
  int32_t index = -7;
  const Roulette::Prize prize = wheel->Roll(index, source);
  EXPECT_EQ(index, GetParam().index);
  EXPECT_EQ(prize.Boost(), wheel->Prizes()[static_cast<size_t>(GetParam().index)].Boost());
  // One draw per roll, with the sum of the weights, 1 + 0 + 3 = 4, as the exclusive bound.
  EXPECT_THAT(source.bounds, ElementsAre(4));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

// The four draws cover the whole range, including both sides of the border between the shares at 0
// and 1.
INSTANTIATE_TEST_SUITE_P(Weights103, RouletteDraw,
                         testing::Values(DrawCase{0, 0}, DrawCase{1, 2}, DrawCase{2, 2},
                                         DrawCase{3, 2}),
                         [](const auto& info) { return "R" + std::to_string(info.param.r); });

// Uses the Roll overload without a source, which draws from the engine's global generator; seeding
// it before each run is what makes the two runs of 4000 rolls equal.
TEST_F(RouletteTest, EngineSourceWinsInProportionToWeightAndRepeatsWithTheSeed) {
  Roulette* wheel = Wheel({1, 0, 3});
  const auto spin = [&](int32_t seed) {
    engine::Random::InitState(seed);
    std::vector<int32_t> indices;
    for (int i = 0; i < 4000; ++i) {
      int32_t index = -1;
      wheel->Roll(index);
      indices.push_back(index);
    }
    return indices;
  };
  const std::vector<int32_t> first = spin(20240601);
  EXPECT_EQ(spin(20240601), first);
  std::vector<int> wins(3, 0);
  for (int32_t index : first)
    ++wins[static_cast<size_t>(index)];
  // An exact check, unlike the two below: a prize with weight 0 must not win even once.
  EXPECT_EQ(wins[1], 0);
  // 1000 and 3000 expected; the bounds are about six standard deviations wide.
  EXPECT_NEAR(wins[0], 1000, 170);
  EXPECT_NEAR(wins[2], 3000, 170);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

// With a total of 0 there is no range to draw from, so the roll falls back to the number of prizes
// as its bound, here 3, and takes the draw itself as the index: 2 gives prize 2.
TEST_F(RouletteTest, AllZeroWeightsLogAndPickUniformlyWithoutAnEmptyRange) {
  Roulette* wheel = Wheel({0, 0, 0});
  ScriptedSource source({2});
  int32_t index = -1;
  const Roulette::Prize prize = wheel->Roll(index, source);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(prize.Boost(), wheel->Prizes()[2].Boost());
  EXPECT_THAT(source.bounds, ElementsAre(3));
  EXPECT_TRUE(log_.Has(LogLevel::Error, "This should not happen"));
}

TEST_F(RouletteTest, WeightsNearTheIntegerLimitDoNotOverflowTheTotal) {
  Roulette* wheel = Wheel({2147483647, 2147483647});
  // The first share covers 0 to 2147483646, so this draw is the first number that belongs to prize
  // 1.
  ScriptedSource source({2147483647});
  int32_t index = -1;
  wheel->Roll(index, source);
  EXPECT_EQ(index, 1);
  // The sum of both weights needs 64 bits; in 32 signed bits it would not fit and the bound would
  // be wrong.
  EXPECT_THAT(source.bounds, ElementsAre(int64_t{4294967294}));
}

// The lack of prizes is reported twice, when the wheel is added and again when it is rolled. The
// roll then gives index -1 and a prize with no boost, and does not ask the source, for which a
// bound of 0 would have no valid answer.
TEST_F(RouletteTest, ARouletteWithoutPrizesDrawsNothing) {
  Roulette* wheel = Add<Roulette>("Empty");
  EXPECT_TRUE(log_.Has(LogLevel::Error, "Roulette 'Empty' has no prizes"));
  ScriptedSource source({});
  int32_t index = 0;
  const Roulette::Prize prize = wheel->Roll(index, source);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(prize.Boost(), nullptr);
  EXPECT_TRUE(source.bounds.empty());
  EXPECT_TRUE(log_.Has(LogLevel::Error, "Roulette 'Empty' has no prizes to roll"));
}

// --- Loading ----------------------------------------------------------------------------------

class BoostContent : public BoostTest {
 protected:
  // The path under resources mirrors the asset name, so "Hard" becomes Data/Boosts/Hard. The
  // stream is a temporary that closes at the end of its statement, so the file is complete before
  // the engine reads it.
  void Write(const std::string& name, const std::string& json) {
    const auto file = dir_ / "resources" / "Data" / "Boosts" / (name + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }
  testing_support::TempDir dir_;
};

// A weight of 0 is allowed, as the second prize of Good shows, but a negative one or an empty list
// makes the whole roulette fail to load. The other assets in the folder still load.
TEST_F(BoostContent, RoulettesWithoutPrizesOrWithNegativeWeightsAreRejected) {
  Write("Hard", R"({"type": "Data.Boosts.MoneyHard", "amount": 5})");
  Write("Good", R"({"type": "Data.Boosts.Roulette", "prizes": [
      {"outcomesCount": 2, "boost": {"asset": "Data/Boosts/Hard"}},
      {"outcomesCount": 0, "boost": {"asset": "Data/Boosts/Hard"}}]})");
  Write("Empty", R"({"type": "Data.Boosts.Roulette", "prizes": []})");
  Write("Negative", R"({"type": "Data.Boosts.Roulette", "prizes": [
      {"outcomesCount": 1, "boost": {"asset": "Data/Boosts/Hard"}},
      {"outcomesCount": -1, "boost": {"asset": "Data/Boosts/Hard"}}]})");
  // The engine is pointed at the directory first, since strict mode is then set on the resources
  // reached through it.
  ResetEngine(dir_.Path());
  Engine().resources().SetStrict(true);

  std::vector<std::string> loaded;
  for (Roulette* roulette : Engine().resources().LoadAll<Roulette>("Data/Boosts"))
    loaded.push_back(roulette->name());
  // The two rejected roulettes are left out of the result rather than returned as null, and Hard
  // is missing because it is not a Roulette.
  EXPECT_THAT(loaded, ElementsAre("Good"));
  auto* good = Engine().resources().Load<Roulette>("Data/Boosts/Good");
  ASSERT_NE(good, nullptr);
  ASSERT_EQ(good->Prizes().size(), 2u);
  EXPECT_EQ(good->Prizes()[0].OutcomesCount(), 2);
  // The same pointer on both sides: a reference in JSON resolves to the shared asset and not to a
  // copy.
  EXPECT_EQ(good->Prizes()[1].Boost(), Engine().resources().Load<Boost>("Data/Boosts/Hard"));

  const std::vector<std::string> errors = log_.Texts(LogLevel::Error);
  // One error per rejected asset; loading Good and Hard again above must not add more. The prize
  // number in the second message counts from 0, so prize 1 is the one with -1.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], testing::StartsWith("Cannot load resource \"Data/Boosts/Empty\""));
  EXPECT_THAT(errors[0], testing::HasSubstr("prizes: a roulette needs at least one prize"));
  EXPECT_THAT(errors[1], testing::StartsWith("Cannot load resource \"Data/Boosts/Negative\""));
  EXPECT_THAT(errors[1], testing::HasSubstr("prizes: prize 1 has a negative outcomesCount"));
}

TEST_F(BoostContent, TheDefaultContentHasOneBoostOfEachKindWithEveryLabelTranslated) {
  ResetEngine("content");
  Tolvenex::Localizator::Reset();
  std::vector<std::string> kinds;
  for (Boost* boost : Engine().resources().LoadAll<Boost>("Data/Boosts")) {
    kinds.push_back(boost->TypeName());
    std::vector<std::string> keys;
    for (const char* intent : {"Name", "Major", "Minor"})
      keys.push_back("Boost_" + boost->TypeName() + "_" + intent);
    if (boost->Type() == BoostType::MoneyHard) keys.push_back("Boost_" + boost->name() + "_Minor");
    if (boost->Type() == BoostType::BoostToken) keys.push_back("Boost_" + boost->name() + "_Major");
    for (const std::string& key : keys)
      EXPECT_TRUE(Tolvenex::Localizator::ContainsKey(key)) << key;
    EXPECT_FALSE(boost->ButtonTitle().empty()) << boost->name();
    EXPECT_FALSE(boost->ModalTitle().empty()) << boost->name();
  }
  // Instant income three times: the boost and the bigger ones its window gives for an advert
  // or for gems.
  EXPECT_THAT(kinds, testing::UnorderedElementsAre(
                         "IncomeRate", "OfflineIncome", "RemoveAds", "MoneySoft", "MoneySoft",
                         "MoneySoft", "TimeMachine", "MoneyHard", "Roulette", "BoostToken"));
  auto* roulette = Engine().resources().Load<Roulette>("Data/Boosts/Roulette");
  ASSERT_NE(roulette, nullptr);
  for (const Roulette::Prize& prize : roulette->Prizes())
    EXPECT_NE(prize.Boost(), nullptr);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

}  // namespace
