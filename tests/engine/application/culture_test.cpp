/*
 * Checks the number separators, percent patterns and month and day names that engine::Culture
 * holds for each language, and how the current culture is chosen. A table samples a few values per
 * language, and a second test then walks every language to check that its names are distinct and
 * valid UTF-8. The current culture is state shared by the whole process and derived from
 * environment variables, so the tests that change it use a fixture which resets it and restores
 * the environment.
 */
#include "engine/application/culture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "tests/engine/application/scoped_environment.h"

namespace {

using application_tests::ScopedEnvironment;
using engine::Culture;
using engine::SystemLanguage;

// Both separators are spelled out as UTF-8 bytes, since on screen they look like an ordinary
// space, which would not compare equal.
const std::string kNoBreakSpace = "\xC2\xA0";            // U+00A0
const std::string kNarrowNoBreakSpace = "\xE2\x80\xAF";  // U+202F

// One language with the values its culture must return; the month and day names are samples, not
// the full lists.
struct CultureCase {
  SystemLanguage language;
  std::string name;
  std::string decimalSeparator;
  std::string groupSeparator;
  // "n" stands for the number and "%" for the symbol, so "%n" puts the sign in front and "n %"
  // puts a space between them.
  std::string percentPattern;
  int month;  // 0 = January
  std::string monthName;
  // The form used beside a day number. It differs from monthName in the Russian, Polish and
  // Ukrainian rows and repeats it in the others.
  std::string genitiveMonthName;
  std::string firstDayName;  // Sunday
  friend void PrintTo(const CultureCase& c, std::ostream* os) {
    *os << engine::SystemLanguageName(c.language);
  }
};

class CultureData : public testing::TestWithParam<CultureCase> {};

TEST_P(CultureData, SeparatorsAndNamesOfTheLanguage) {
  const CultureCase& c = GetParam();
  const Culture& culture = Culture::ForLanguage(c.language);
  EXPECT_EQ(culture.Name(), c.name);
  EXPECT_EQ(culture.DecimalSeparator(), c.decimalSeparator);
  EXPECT_EQ(culture.GroupSeparator(), c.groupSeparator);
  // Group size, minus sign and percent symbol are the same for every row, so they are not columns
  // of the table.
  EXPECT_EQ(culture.GroupSize(), 3);
  EXPECT_EQ(culture.NegativeSign(), "-");
  EXPECT_EQ(culture.PercentSymbol(), "%");
  EXPECT_EQ(culture.PercentPositivePattern(), c.percentPattern);
  // The negative pattern is the positive one with a leading minus: "n %" becomes "-n %", and "%n"
  // becomes "-%n".
  EXPECT_EQ(culture.PercentNegativePattern(), "-" + c.percentPattern);
  EXPECT_EQ(culture.MonthNames()[c.month], c.monthName);
  EXPECT_EQ(culture.MonthGenitiveNames()[c.month], c.genitiveMonthName);
  EXPECT_EQ(culture.DayNames()[0], c.firstDayName);
}

// Chinese and ChineseSimplified share the "zh-CN" culture, while ChineseTraditional has its own
// name. The invariant culture uses English names too, but it can be told from "en-US" by its empty
// name and by "n %" in place of "n%".
INSTANTIATE_TEST_SUITE_P(
    Languages, CultureData,
    testing::Values(
        CultureCase{SystemLanguage::English, "en-US", ".", ",", "n%", 0, "January", "January",
                    "Sunday"},
        CultureCase{SystemLanguage::Russian, "ru-RU", ",", kNoBreakSpace, "n %", 0, "январь",
                    "января", "воскресенье"},
        CultureCase{SystemLanguage::German, "de-DE", ",", ".", "n %", 2, "März", "März", "Sonntag"},
        CultureCase{SystemLanguage::French, "fr-FR", ",", kNarrowNoBreakSpace, "n %", 1, "février",
                    "février", "dimanche"},
        CultureCase{SystemLanguage::Spanish, "es-ES", ",", ".", "n %", 8, "septiembre",
                    "septiembre", "domingo"},
        CultureCase{SystemLanguage::Portuguese, "pt-BR", ",", ".", "n%", 2, "março", "março",
                    "domingo"},
        CultureCase{SystemLanguage::Italian, "it-IT", ",", ".", "n%", 5, "giugno", "giugno",
                    "domenica"},
        CultureCase{SystemLanguage::Turkish, "tr-TR", ",", ".", "%n", 1, "Şubat", "Şubat", "Pazar"},
        CultureCase{SystemLanguage::Polish, "pl-PL", ",", kNoBreakSpace, "n%", 0, "styczeń",
                    "stycznia", "niedziela"},
        CultureCase{SystemLanguage::Ukrainian, "uk-UA", ",", kNoBreakSpace, "n%", 4, "травень",
                    "травня", "неділя"},
        CultureCase{SystemLanguage::Japanese, "ja-JP", ".", ",", "n%", 11, "12月", "12月",
                    "日曜日"},
        CultureCase{SystemLanguage::Korean, "ko-KR", ".", ",", "n%", 9, "10월", "10월", "일요일"},
        CultureCase{SystemLanguage::ChineseSimplified, "zh-CN", ".", ",", "n%", 10, "十一月",
                    "十一月", "星期日"},
        CultureCase{SystemLanguage::Chinese, "zh-CN", ".", ",", "n%", 0, "一月", "一月", "星期日"},
        CultureCase{SystemLanguage::ChineseTraditional, "zh-TW", ".", ",", "n%", 0, "一月", "一月",
                    "星期日"},
        // Languages without data of their own get the invariant culture.
        CultureCase{SystemLanguage::Swedish, "", ".", ",", "n %", 0, "January", "January",
                    "Sunday"},
        CultureCase{SystemLanguage::Unknown, "", ".", ",", "n %", 0, "January", "January",
                    "Sunday"}),
    [](const testing::TestParamInfo<CultureCase>& info) {
      // GoogleTest needs unique test names made of letters, digits or underscores, which the
      // language names satisfy.
      return std::string(engine::SystemLanguageName(info.param.language));
    });

// Decodes UTF-8 strictly (no overlongs, surrogates or stray bytes); a typo in the table shows.
bool IsValidUtf8(const std::string& text) {
  // Each pass decodes one character and moves i forward by its whole length, so i always stands on
  // a lead byte.
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t code = 0;
    // The high bits of the lead byte give the sequence length, and the remaining bits start the
    // code point.
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else {
      // A continuation byte in lead position, or a lead of 0xF8 and above, cannot start a
      // character.
      return false;
    }
    // This check comes before the inner loop so that a sequence cut off at the end is never read
    // past the text.
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits. For "ä", bytes C3 A4, the lead gives 3, and 3
      // shifted by six plus 0x24 is 0xE4.
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. The pair C0 80
    // decodes to 0, which is below 0x80, so it is refused as overlong.
    static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

TEST(Culture, EveryCultureHasDistinctWellFormedNames) {
  // Relies on Unknown being the last enumerator and on the values running from 0 without gaps.
  for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
    const Culture& culture = Culture::ForLanguage(static_cast<SystemLanguage>(i));
    // Adds the culture's name to any failure below, since the loop index alone would not show it.
    SCOPED_TRACE(culture.Name());
    for (const Culture::MonthList* list :
         {&culture.MonthNames(), &culture.MonthGenitiveNames(), &culture.AbbreviatedMonthNames()}) {
      // A set drops duplicates, so a size of 12 proves that no month name was entered twice.
      const std::set<std::string> distinct(list->begin(), list->end());
      EXPECT_EQ(distinct.size(), 12u);
      for (const std::string& name : *list)
        EXPECT_TRUE(!name.empty() && IsValidUtf8(name)) << name;
    }
    for (const Culture::DayList* list : {&culture.DayNames(), &culture.AbbreviatedDayNames()}) {
      const std::set<std::string> distinct(list->begin(), list->end());
      EXPECT_EQ(distinct.size(), 7u);
      for (const std::string& name : *list)
        EXPECT_TRUE(!name.empty() && IsValidUtf8(name)) << name;
    }
    EXPECT_TRUE(IsValidUtf8(culture.GroupSeparator()));
    // With equal separators, a formatted number could not be read unambiguously.
    EXPECT_NE(culture.DecimalSeparator(), culture.GroupSeparator());
  }
}

TEST(Culture, InvariantIsPointCommaAndEnglish) {
  const Culture& invariant = Culture::Invariant();
  EXPECT_EQ(invariant.Name(), "");
  EXPECT_EQ(invariant.DecimalSeparator(), ".");
  EXPECT_EQ(invariant.GroupSeparator(), ",");
  EXPECT_EQ(invariant.MonthNames()[0], "January");
  EXPECT_EQ(invariant.AbbreviatedMonthNames()[8], "Sep");
  EXPECT_EQ(invariant.DayNames()[6], "Saturday");
  // Compares addresses: the fallback must be the invariant object itself, not an equal copy.
  EXPECT_EQ(&Culture::ForLanguage(SystemLanguage::Unknown), &invariant);
}

TEST(Culture, CopyCanBeChangedWithoutTouchingTheOriginal) {
  // Declaring a value, not a reference, makes the copy; the last check shows that the shared
  // invariant culture kept its comma.
  Culture grouped = Culture::Invariant();
  grouped.SetGroupSeparator(" ");
  EXPECT_EQ(grouped.GroupSeparator(), " ");
  EXPECT_EQ(grouped.DecimalSeparator(), ".");
  EXPECT_EQ(Culture::Invariant().GroupSeparator(), ",");
}

// Fixture for tests that change the current culture.
class CurrentCulture : public testing::Test {
 protected:
  // Drops any override, so a culture set in one test does not carry over into the next.
  void TearDown() override { Culture::ResetCurrent(); }
  ScopedEnvironment environment;
};

TEST_F(CurrentCulture, FollowsTheSystemLanguageUntilOverridden) {
  // LC_ALL and LC_MESSAGES take precedence over LANG, so they must be unset for the LANG values
  // below to decide the language.
  environment.Set("LC_ALL", std::nullopt);
  environment.Set("LC_MESSAGES", std::nullopt);
  environment.Set("LANG", "de_DE.UTF-8");
  // Every change to LANG here is followed by a reset before Current() is read, so that the culture
  // is chosen from the new value.
  Culture::ResetCurrent();
  EXPECT_EQ(Culture::Current().Name(), "de-DE");

  Culture::SetCurrent(SystemLanguage::Russian);
  EXPECT_EQ(Culture::Current().Name(), "ru-RU");
  EXPECT_EQ(Culture::Current().GroupSeparator(), kNoBreakSpace);

  // The "C" locale counts as English and so gives "en-US", whereas the unlisted "xx_YY" below
  // gives the invariant culture.
  environment.Set("LANG", "C");
  Culture::ResetCurrent();
  EXPECT_EQ(Culture::Current().Name(), "en-US");

  environment.Set("LANG", "xx_YY");
  Culture::ResetCurrent();
  EXPECT_EQ(&Culture::Current(), &Culture::Invariant());
}

}  // namespace
