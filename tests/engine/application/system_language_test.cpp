/*
 * Checks how a locale string or the process environment is mapped to a SystemLanguage, and how
 * that enum converts to numbers, names and ISO codes. Locale strings are tested directly first,
 * then through LC_ALL, LC_MESSAGES and LANG, where the first variable with a non-empty value
 * decides. Environment changes go through ScopedEnvironment, which restores them after each case.
 * The last tests pin enum values and check that names can be read back.
 */
#include "engine/application/system_language.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "tests/engine/application/scoped_environment.h"

namespace {

using application_tests::ScopedEnvironment;
using engine::SystemLanguage;

struct LocaleCase {
  std::string locale;
  SystemLanguage expected;
  // The quotes keep the empty locale visible in test output.
  friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << "\"" << c.locale << "\""; }
};

class SystemLanguageFromLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(SystemLanguageFromLocale, MapsTheLanguagePart) {
  EXPECT_EQ(engine::SystemLanguageFromLocale(GetParam().locale), GetParam().expected)
      << GetParam().locale;
}

// The encoding after the dot and the modifier after "@" do not affect the result, and letter case
// is ignored, so "RU_ru" is Russian. The region matters for Chinese: TW and HK give the
// traditional form, while plain "zh" gives the simplified one. Different codes can share a
// language, as "sr" and "hr" or "iw" and "he" do. "C", "POSIX" and the empty string mean English,
// but an unlisted code such as "tlh" gives Unknown.
INSTANTIATE_TEST_SUITE_P(
    Locales, SystemLanguageFromLocale,
    testing::Values(
        LocaleCase{"ru_RU.UTF-8", SystemLanguage::Russian},
        LocaleCase{"en_US.UTF-8", SystemLanguage::English},
        LocaleCase{"en-GB", SystemLanguage::English}, LocaleCase{"C", SystemLanguage::English},
        LocaleCase{"C.UTF-8", SystemLanguage::English},
        LocaleCase{"POSIX", SystemLanguage::English}, LocaleCase{"", SystemLanguage::English},
        LocaleCase{"de_DE@euro", SystemLanguage::German}, LocaleCase{"de", SystemLanguage::German},
        LocaleCase{"RU_ru", SystemLanguage::Russian},
        LocaleCase{"pt_BR.UTF-8", SystemLanguage::Portuguese},
        LocaleCase{"ja_JP.eucJP", SystemLanguage::Japanese},
        LocaleCase{"uk_UA.UTF-8", SystemLanguage::Ukrainian},
        LocaleCase{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        LocaleCase{"zh", SystemLanguage::ChineseSimplified},
        LocaleCase{"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        LocaleCase{"zh_HK", SystemLanguage::ChineseTraditional},
        LocaleCase{"zh_Hant_TW", SystemLanguage::ChineseTraditional},
        LocaleCase{"sr_RS@latin", SystemLanguage::SerboCroatian},
        LocaleCase{"hr_HR", SystemLanguage::SerboCroatian},
        LocaleCase{"nb_NO.UTF-8", SystemLanguage::Norwegian},
        LocaleCase{"iw_IL", SystemLanguage::Hebrew}, LocaleCase{"he_IL", SystemLanguage::Hebrew},
        LocaleCase{"xx_YY", SystemLanguage::Unknown}, LocaleCase{"tlh", SystemLanguage::Unknown}));

// One state of the three variables. nullopt means the variable is absent, while an empty string
// means it is set to nothing.
struct EnvironmentCase {
  std::string label;
  std::optional<std::string> lcAll;
  std::optional<std::string> lcMessages;
  std::optional<std::string> lang;
  SystemLanguage expected;
  friend void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.label; }
};

class SystemLanguageFromEnvironment : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(SystemLanguageFromEnvironment, UsesTheFirstSetVariable) {
  const EnvironmentCase& c = GetParam();
  // Created inside the test body, so its destructor restores the variables before the next case
  // runs.
  ScopedEnvironment environment;
  // All three are set or unset in every case; otherwise a variable from the machine running the
  // test could decide the result.
  environment.Set("LC_ALL", c.lcAll);
  environment.Set("LC_MESSAGES", c.lcMessages);
  environment.Set("LANG", c.lang);
  EXPECT_EQ(engine::SystemLanguageFromEnvironment(), c.expected);
}

// Precedence runs from LC_ALL through LC_MESSAGES to LANG, and empty values are passed over.
// "POSIX" in LC_ALL is a real choice: it gives English and does not fall through to the Russian
// LANG. An unlisted language likewise ends as Unknown, not as the English used when nothing is
// set.
INSTANTIATE_TEST_SUITE_P(
    Variables, SystemLanguageFromEnvironment,
    testing::Values(
        EnvironmentCase{"NoneSet", std::nullopt, std::nullopt, std::nullopt,
                        SystemLanguage::English},
        EnvironmentCase{"Lang", std::nullopt, std::nullopt, "ru_RU.UTF-8", SystemLanguage::Russian},
        EnvironmentCase{"MessagesBeatLang", std::nullopt, "de_DE.UTF-8", "ru_RU.UTF-8",
                        SystemLanguage::German},
        EnvironmentCase{"AllBeatsEverything", "fr_FR.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8",
                        SystemLanguage::French},
        EnvironmentCase{"EmptyCountsAsUnset", "", "", "pl_PL.UTF-8", SystemLanguage::Polish},
        EnvironmentCase{"PosixLocaleIsEnglish", "POSIX", std::nullopt, "ru_RU.UTF-8",
                        SystemLanguage::English},
        EnvironmentCase{"LangC", std::nullopt, std::nullopt, "C", SystemLanguage::English},
        EnvironmentCase{"UnlistedLanguage", std::nullopt, std::nullopt, "xx_YY.UTF-8",
                        SystemLanguage::Unknown}),
    [](const testing::TestParamInfo<EnvironmentCase>& info) { return info.param.label; });

TEST(SystemLanguage, StoredNumbersNamesAndCodes) {
  struct Row {
    SystemLanguage language;
    int number;
    std::string name;
    std::string code;
  };
  // Fixes the numeric values at both ends and at points between, so inserting or reordering
  // enumerators before a listed row fails here. The two Chinese forms share the code "zh", so a
  // code alone does not identify the language; Unknown has an empty code.
  const Row rows[] = {
      {SystemLanguage::Afrikaans, 0, "Afrikaans", "af"},
      {SystemLanguage::English, 10, "English", "en"},
      {SystemLanguage::Russian, 30, "Russian", "ru"},
      {SystemLanguage::SerboCroatian, 31, "SerboCroatian", "sh"},
      {SystemLanguage::Vietnamese, 39, "Vietnamese", "vi"},
      {SystemLanguage::ChineseSimplified, 40, "ChineseSimplified", "zh"},
      {SystemLanguage::ChineseTraditional, 41, "ChineseTraditional", "zh"},
      {SystemLanguage::Unknown, 42, "Unknown", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(static_cast<int>(row.language), row.number) << row.name;
    EXPECT_EQ(engine::SystemLanguageName(row.language), row.name);
    EXPECT_EQ(engine::SystemLanguageIsoCode(row.language), row.code) << row.name;
  }
  // 99 lies outside the listed values, and the name lookup must answer "Unknown" for it.
  EXPECT_EQ(engine::SystemLanguageName(static_cast<SystemLanguage>(99)), "Unknown");
}

TEST(SystemLanguage, EveryNameReadsBackIgnoringCase) {
  // The upper bound is inclusive, so "Unknown" is itself a readable name that returns Unknown. A
  // name that is not recognised gives nullopt instead.
  for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
    const auto language = static_cast<SystemLanguage>(i);
    // Makes its own string, because the loop below changes the letters in place.
    std::string name(engine::SystemLanguageName(language));
    EXPECT_EQ(engine::SystemLanguageFromName(name), language) << name;
    // Lowercases the letters A to Z by arithmetic, which does not depend on the locale:
    // "SerboCroatian" becomes "serbocroatian" and must still be found.
    for (char& c : name)
      c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    EXPECT_EQ(engine::SystemLanguageFromName(name), language) << name;
  }
  EXPECT_EQ(engine::SystemLanguageFromName("Klingon"), std::nullopt);
  EXPECT_EQ(engine::SystemLanguageFromName(""), std::nullopt);
}

}  // namespace
