/*
 * Pins down the exact text and numbers given by the formatting helpers, the float squeeze, the
 * rectangle conversion and the easing curves. Tests that need translated words, a culture, the log
 * or a scene run in a fixture with a temporary content root; the rest call static functions
 * without an engine. Culture and Localizator are shared static state, so the fixture sets both on
 * entry and resets both on exit.
 */
#include "foundation/extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "engine/application/culture.h"
#include "engine/core/game_object.h"
#include "engine/io/storage.h"
#include "foundation/easing/ease.h"
#include "foundation/localisation/localizator.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace extensions_test {

using Common::Currency;
using Common::CurrencyExtansions;
using Common::Extensions;
using Common::Pledge;
using engine::SystemLanguage;
using Tolvenex::Localizator;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An engine whose content holds the unit words in English and Russian, English current.
class Formatting : public testing_support::EngineFixture {
 protected:
  // The translation file must be on disk before the engine starts on this content root, and the
  // data directory is redirected before SetLanguage, which stores its choice in the preferences.
  // The ofstream is a temporary, so it is flushed and closed before ResetEngine runs.
  Formatting() {
    std::filesystem::create_directories(content_ / "resources");
    std::ofstream(content_ / "resources" / "translations.txt")
        << "Key\tEnglish\tRussian\n"
           "Second\ts\tс\nMinute\tm\tм\nHour\th\tч\nDay\td\tд\nMonth\tmo\tмес\n"
           "Forever\tForever\tНавсегда\n";
    ResetEngine(content_.Path());
    engine::Storage::SetDataDirectory(Engine(), data_.Path());
    Localizator::Reset();
    Localizator::SetLanguage(SystemLanguage::English);
    engine::Culture::SetCurrent(SystemLanguage::English);
  }
  ~Formatting() override {
    engine::Culture::ResetCurrent();
    Localizator::Reset();
  }

  testing_support::TempDir content_;
  testing_support::TempDir data_;
};

struct PostfixCase {
  double value;
  // Pads a lettered value to three significant figures: 12000 gives 12.0a. Values without a letter
  // are not padded, so 500 stays 500.
  bool trailingZeros;
  const char* expected;
};

// Rounding to three significant figures comes before the letter is chosen: 999.5 becomes 1000 and
// so 1a, 999500 becomes 1b. Letters count in base 26 with a as zero: a is 10^3, z is 10^78, and
// 10^81 is ba. The largest double is about 179.77 times 10^306, which is step 101 counted from
// zero, or 3 * 26 + 23, hence 180dx. Between 0.01 and 1 one significant digit is kept.
TEST_F(Formatting, PostfixNotationGivesALetterPerPowerOfAThousand) {
  const PostfixCase cases[] = {
      {0, false, "0"},
      {0.009, false, "0"},
      {5e-324, false, "0"},
      {0.01, false, "0.01"},
      {0.15, false, "0.2"},  // half away from zero on the decimal digits
      {0.5, false, "0.5"},
      {0.96, false, "1"},
      {2.5, false, "3"},
      {999, false, "999"},
      {999.4999, false, "999"},
      {999.5, false, "1a"},
      {1000, false, "1a"},
      {1234, false, "1.23a"},
      {1235, false, "1.24a"},
      {1500, false, "1.5a"},
      {123456, false, "123a"},
      {999499, false, "999a"},
      {999500, false, "1b"},
      {1e6, false, "1b"},
      {1e78, false, "1z"},
      {1e80, false, "100z"},
      {1e81, false, "1ba"},
      {1e84, false, "1bb"},
      {1.7976931348623157e308, false, "180dx"},
      {-1500, false, "-1.5a"},
      {-0.5, false, "-0.5"},
      {kNaN, false, "NaN"},
      {kInf, false, "Infinity"},
      {-kInf, false, "-Infinity"},
      {1000, true, "1.00a"},
      {999.5, true, "1.00a"},
      {12000, true, "12.0a"},
      {120000, true, "120a"},
      {99950, true, "100a"},
      {1.5e6, true, "1.50b"},
      {500, true, "500"},
      {0.5, true, "0.5"},
  };
  for (const PostfixCase& c : cases)
    EXPECT_EQ(Extensions::ToPostfixNotation(c.value, c.trailingZeros), c.expected)
        << c.value << (c.trailingZeros ? " with trailing zeros" : "");
}

TEST_F(Formatting, PostfixNotationUsesTheCurrentCulturesDecimalSeparator) {
  engine::Culture::SetCurrent(SystemLanguage::Russian);
  EXPECT_EQ(Extensions::ToPostfixNotation(1500, false), "1,5a");
  EXPECT_EQ(Extensions::ToPostfixNotation(1500, true), "1,50a");
  EXPECT_EQ(Extensions::ToPostfixNotation(0.25, false), "0,3");
  EXPECT_EQ(Extensions::ToPostfixNotation(-1234, false), "-1,23a");
  EXPECT_EQ(Extensions::ToPostfixNotationPerSecond(1500, false), "1,5a/s");
}

// Ties go to the even neighbour, unlike in the postfix notation: 1225 is 122.5 tens and gives
// 1220, while 1235 is 123.5 tens and gives 1240. The subnormal 1e-320 must come back as itself
// instead of collapsing to zero.
TEST(Rounded, KeepsThreeSignificantFiguresWithHalvesToEven) {
  const std::pair<double, double> cases[] = {
      {123456, 123000}, {1225, 1220},      {1235, 1240}, {-1225, -1220},   {999.5, 1000},
      {0.5, 0.5},       {0.012345, 0.012}, {0, 0},       {1e-320, 1e-320}, {1e300, 1e300},
  };
  for (const auto& [value, expected] : cases)
    EXPECT_DOUBLE_EQ(Extensions::Rounded(value, 5), expected) << value;
  EXPECT_TRUE(std::isnan(Extensions::Rounded(kNaN, 3)));
  EXPECT_EQ(Extensions::Rounded(-kInf, 3), -kInf);
}

struct TimeCase {
  double seconds;
  bool trailingZeros;
  const char* expected;
};

// A month is 30 days, or 2592000 seconds. Zero units are skipped unless trailing zeros are asked
// for, which keeps those below the largest unit. Seconds are truncated (59.9 gives 59s), but the
// upper limit is tested on the untruncated value: 2592001 still prints, 2592001.5 is Forever.
// Finite negatives count as zero, while negative infinity keeps its name.
TEST_F(Formatting, TimeShowsEveryUnitLargestFirst) {
  const TimeCase cases[] = {
      {3725, false, "1h 2m 5s"},
      {3600, false, "1h"},
      {3600, true, "1h 0m 0s"},
      {90061, false, "1d 1h 1m 1s"},
      {0, false, "0s"},
      {0, true, "0s"},
      {59.9, false, "59s"},
      {-5, false, "0s"},
      {-1e300, false, "0s"},
      {2592000, false, "1mo"},
      {2592000, true, "1mo 0d 0h 0m 0s"},
      {2592001, false, "1mo 1s"},
      {2592001.5, false, "Forever"},
      {kInf, false, "Forever"},
      {kNaN, false, "NaN"},
      {-kInf, false, "-Infinity"},
  };
  for (const TimeCase& c : cases)
    EXPECT_EQ(Extensions::ToTime(c.seconds, c.trailingZeros), c.expected) << c.seconds;
}

TEST_F(Formatting, TimeFollowsTheLanguage) {
  EXPECT_EQ(Extensions::ToTime(3725, false), "1h 2m 5s");
  Localizator::LocalizatorSetRussian();
  EXPECT_EQ(Extensions::ToTime(3725, false), "1ч 2м 5с");
  EXPECT_EQ(Extensions::ToTime(3e6, false), "Навсегда");
  EXPECT_EQ(Extensions::ToTimeShort(59), "59с");
}

TEST_F(Formatting, ShortTimeShowsOnlyTheLargestUnit) {
  const std::pair<double, const char*> cases[] = {
      {3725, "1h"},     {59, "59s"},      {59.9, "59s"},
      {0, "0s"},        {-30, "0s"},      {86399, "23h"},
      {2592000, "1mo"}, {2592001, "1mo"}, {2592002, "Forever"},
  };
  for (const auto& [seconds, expected] : cases)
    EXPECT_EQ(Extensions::ToTimeShort(seconds), expected) << seconds;
}

// 150 seconds is 2.5 minutes and gives 3, where rounding to even would give 2. The flag adds the
// unit word.
TEST_F(Formatting, MinutesRoundHalvesAwayFromZero) {
  EXPECT_EQ(Extensions::ToTimeMinutes(90, false), "2");
  EXPECT_EQ(Extensions::ToTimeMinutes(150, true), "3m");
  EXPECT_EQ(Extensions::ToTimeMinutes(29, true), "0m");
  EXPECT_EQ(Extensions::ToTimeMinutes(kNaN, true), "NaN");
}

// Russian number formats group with a no-break space, so this culture shows that the plain space
// does not come from the culture. The smallest int32_t is included because its magnitude does not
// fit the type, so negating it first would overflow.
TEST_F(Formatting, GroupedIntegersUseSpacesInEveryCulture) {
  engine::Culture::SetCurrent(SystemLanguage::Russian);
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1 000"},
      {1234567, "1 234 567"},
      {-1234567, "-1 234 567"},
      {std::numeric_limits<int32_t>::min(), "-2 147 483 648"},
  };
  for (const auto& [value, expected] : cases)
    EXPECT_EQ(Extensions::ToStringGrouped(value), expected) << value;
}

TEST_F(Formatting, StarPricesCarryABoldStarAndOtherPledgesAreLogged) {
  EXPECT_EQ(Extensions::ToPrice(12, Pledge::Star), "12\u2009<b><color=#FFC42C>★</color></b>");
  EXPECT_FALSE(log_.Has(engine::LogLevel::Error, "Price of Star is not implemented"));
  EXPECT_EQ(Extensions::ToPrice(12, Pledge::Soft), "12");
  EXPECT_TRUE(log_.Has(engine::LogLevel::Error, "Price of Soft is not implemented"));
}

TEST(FitToFloat, SqueezesAmountsBeyondTheFloatRangeAndBack) {
  EXPECT_FLOAT_EQ(Extensions::FitToFloat(256), 2.0f);
  EXPECT_NEAR(Extensions::FitToDouble(2.0f), 256, 1e-3);
  // The last three values exceed the float maximum of about 3.4e38, so a plain cast would give
  // infinity. The way back is compared as a ratio because an absolute tolerance means nothing at
  // 1e300.
  for (double value : {1.0, 12345.678, 1e40, 1e150, 1e300}) {
    const float squeezed = Extensions::FitToFloat(value);
    ASSERT_TRUE(std::isfinite(squeezed)) << value;
    // The logarithm kept in single precision costs a few millionths per order of magnitude.
    EXPECT_NEAR(Extensions::FitToDouble(squeezed) / value, 1.0, 5e-5) << value;
  }
  EXPECT_EQ(Extensions::FitToFloat(0), 0.0f);
}

// Accented and Cyrillic letters take two bytes in UTF-8, so a whole character has to be decoded,
// not one byte.
TEST(FirstCapitalized, UpperCasesOnlyAFirstSmallLetter) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},           {"  ", "  "},         {"hello world", "Hello world"},
      {"Hello", "Hello"}, {"éclair", "Éclair"}, {"ёлка", "Ёлка"},
      {"Ёлка", "Ёлка"},   {"1st", "1st"},       {"x", "X"},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(Extensions::FirstCapitalized(text), expected) << text;
}

TEST(CurrencyExtansions, SoftPaysWithSoftAndEverythingElseWithHard) {
  EXPECT_EQ(CurrencyExtansions::ToPledge(Currency::Soft), Pledge::Soft);
  EXPECT_EQ(CurrencyExtansions::ToPledge(Currency::Hard), Pledge::Hard);
  EXPECT_EQ(CurrencyExtansions::ToPledge(static_cast<Currency>(7)), Pledge::Hard);
  EXPECT_EQ(CurrencyExtansions::ToPledge(static_cast<Currency>(-1)), Pledge::Hard);
}

// The parent's scale of 2 puts the child at (10, 20) in the world. The corner (1, 2) scales to (2,
// 4) and lands on (12, 24), and the size (3, 4) becomes (6, 8).
TEST_F(Formatting, ScreenSpaceRectCarriesCornerAndSizeToWorld) {
  MainScene();
  engine::GameObject& parent = engine::GameObject::Create("Canvas");
  parent.transform().localScale = {2, 2, 1};
  engine::GameObject& child = engine::GameObject::Create("Panel", &parent.transform());
  child.transform().localPosition = {5, 10, 0};
  const engine::Rect rect = Extensions::GetScreenSpaceRect(child.transform(), {1, 2, 3, 4});
  EXPECT_FLOAT_EQ(rect.x, 12);
  EXPECT_FLOAT_EQ(rect.y, 24);
  EXPECT_FLOAT_EQ(rect.width, 6);
  EXPECT_FLOAT_EQ(rect.height, 8);
}

TEST(Ease, CurvesStartAtZeroAndEndAtOne) {
  using Common::Easing::Ease;
  EXPECT_FLOAT_EQ(Ease::EaseIn(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Ease::EaseOut(0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Ease::EaseOut(1), 1);
  EXPECT_FLOAT_EQ(Ease::BackOut(0, 1.7f), 0);
  EXPECT_FLOAT_EQ(Ease::BackOut(1, 1.7f), 1);
  EXPECT_GT(Ease::BackOut(0.8f, 1.7f), 1);  // the overshoot
  EXPECT_NEAR(Ease::ElasticOut(0, 0.3f, 6), 0, 1e-6);
  EXPECT_NEAR(Ease::ElasticOut(5, 0.3f, 6), 1, 1e-6);
  EXPECT_FLOAT_EQ(Ease::SaturateAtInfinity(0, 2, 0.9f), 0);
  EXPECT_FLOAT_EQ(Ease::SaturateAtInfinity(2, 2, 0.9f), 0.9f);
  // The curve reaches 0.9 at 2 and must still be below 1 in single precision at 1000. An
  // exponential approach such as 1 - 0.1^(t/2) would fail here, since it rounds to exactly 1.
  EXPECT_LT(Ease::SaturateAtInfinity(1000, 2, 0.9f), 1);
}

}  // namespace extensions_test
