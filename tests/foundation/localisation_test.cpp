/*
 * Covers the path from a tab-separated translation file to what the player sees: table loading,
 * choice of language, the text and image components that follow it, and the number, placeholder
 * and letter-case routines underneath. A base fixture restarts the engine on a temporary content
 * root with a known table, and two derived fixtures add a label or an image. The stored language,
 * the culture and the system language are shared state, so the fixture sets them up and resets
 * them for each test. The last tests call the formatting and Unicode functions directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/application/application.h"
#include "engine/application/culture.h"
#include "engine/core/game_object.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "foundation/localisation/composite_format.h"
#include "foundation/localisation/example.h"
#include "foundation/localisation/localizator.h"
#include "foundation/localisation/localize_image.h"
#include "foundation/localisation/localize_text.h"
#include "foundation/localisation/number_format.h"
#include "foundation/localisation/unicode_text.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace localisation_test {

using Common::CompositeFormat;
using Common::FormatArgument;
using Common::NumberFormat;
using Common::UnicodeText;
using engine::Culture;
using engine::LogLevel;
using engine::SystemLanguage;
using ::testing::ElementsAre;
using Tolvenex::Localizator;
using Tolvenex::LocalizeImage;
using Tolvenex::LocalizeText;

// The rows after the first are edge cases: quoted cells with line-break marks, a row without
// Russian, a padded key, a repeated key, a quoted empty text, odd letter case, placeholders, a
// blank line and a key without a value. Nine of them count as translations; the blank line and the
// lone key do not. Tests depend on that number and on Hello being first.
const char* const kTable =
    "Key\tEnglish\tRussian\n"
    "Hello\tHello\tПривет\n"
    "Lines\t\"First<br>Second\"\t\"Первая<br>Вторая\"\n"
    "OnlyEnglish\tBye\t\t\n"
    "  Spaced  \tFound\tНайдено\n"
    "Hello\tSecond entry\tВторая запись\n"
    "Empty\t\"\"\t\"\"\n"
    "Cased\thello wORLD of USA\tпривет МИР\n"
    "Placeholder\tgot {0}\tполучено {0}\n"
    "TwoPlaces\t{0} and {1}\t{0} и {1}\n"
    "\n"
    "NoValue\n";

// An engine on a temporary content root holding `translations`, with its own data directory,
// the system language German and the invariant culture current.
class Localisation : public testing_support::EngineFixture {
 protected:
  Localisation() {
    // German has no column in the table, so a test that sets no language starts on the fallback to
    // the first column.
    engine::Application::Instance().SetSystemLanguage(SystemLanguage::German);
    Culture::SetCurrent(SystemLanguage::Unknown);
    UseTranslations(kTable);
  }
  ~Localisation() override {
    Localizator::Reset();
    Culture::ResetCurrent();
    engine::Application::ResetInstance();
  }

  /// Restarts the engine on content whose translation file holds `text` (none for nullopt).
  void UseTranslations(std::optional<std::string> text) {
    // A new directory replaces the old one, so no file of an earlier table can remain, which
    // matters when the file is meant to be absent. The data directory is kept across restarts.
    content_ = std::make_unique<testing_support::TempDir>();
    std::filesystem::create_directories(*content_ / "resources");
    if (text) std::ofstream(*content_ / "resources" / "translations.txt") << *text;
    ResetEngine(content_->Path());
    engine::Storage::SetDataDirectory(Engine(), data_.Path());
    // Localizator holds static state, so it is reset after the engine restarts; otherwise it could
    // go on answering from the previous table. MainScene then lets tests create objects.
    Localizator::Reset();
    MainScene();
  }

  testing_support::TempDir data_;
  std::unique_ptr<testing_support::TempDir> content_;
};

// An explicit language passed to s overrides the current one for that call and leaves the stored
// choice alone, as the last check shows. A language without a column gives the first column, and
// an unknown key gives the key itself.
TEST_F(Localisation, TranslatesIntoTheForcedLanguageElseTheFirstColumn) {
  EXPECT_EQ(Localizator::ToLocalized("Hello"), "Hello");  // German has no column
  Localizator::SetLanguage(SystemLanguage::Russian);
  EXPECT_EQ(Localizator::ToLocalized("Hello"), "Привет");
  EXPECT_EQ(Localizator::s("Hello", SystemLanguage::English), "Hello");
  EXPECT_EQ(Localizator::s("Hello", SystemLanguage::Japanese), "Hello");
  EXPECT_EQ(Localizator::ToLocalized("Absent key"), "Absent key");
  EXPECT_EQ(engine::Storage::Prefs().GetInt("localizatorForceLanguage"), 30);
}

TEST_F(Localisation, ReadsCellsTrimmedWithoutQuotesAndWithLineBreaks) {
  Localizator::LocalizatorSetEnglish();
  EXPECT_EQ(Localizator::ToLocalized("Lines"), "First\nSecond");
  EXPECT_EQ(Localizator::ToLocalized("Spaced"), "Found");
  // Keys are trimmed when the file is read, but the key being looked up is not, so the padded
  // spelling misses.
  EXPECT_FALSE(Localizator::ContainsKey("  Spaced  "));
  EXPECT_EQ(Localizator::ToLocalized("Hello"), "Hello");  // the first of two entries wins
  EXPECT_EQ(Localizator::ToLocalized("Empty"), "");
  EXPECT_FALSE(Localizator::ContainsKey("NoValue"));
  // The second Hello entry is included in the count although lookups do not reach it.
  EXPECT_EQ(Localizator::Translations().size(), 9u);
  EXPECT_EQ(Localizator::Translations()[0].ToString(), "Hello: Hello, Привет");
  EXPECT_THAT(Localizator::Languages(),
              ElementsAre(SystemLanguage::English, SystemLanguage::Russian));
  // The index counts language columns from zero and leaves out the key column.
  EXPECT_EQ(Localizator::GetLangIndex(SystemLanguage::Russian), 1);
  EXPECT_EQ(Localizator::GetLangIndex(SystemLanguage::French), -1);
}

TEST_F(Localisation, AShortRowFallsBackToEnglishWithAWarning) {
  Localizator::LocalizatorSetRussian();
  EXPECT_EQ(Localizator::ToLocalized("OnlyEnglish"), "Bye");
  EXPECT_TRUE(log_.Has(LogLevel::Warning,
                       "Localizator: could not find translation for \"OnlyEnglish\" key. Applied "
                       "english (default) translation"));
}

struct HeaderCase {
  const char* name;
  const char* table;
  SystemLanguage language;
  const char* expected;
  std::vector<SystemLanguage> columns;
};

// A column keeps its place even when its name is not recognised: with Klingon in the middle,
// Russian still reads the third value, Ru, and not Kl. An unrecognised first column is taken as
// English. Where the table holds nothing, the expected result is the key K.
TEST_F(Localisation, HeadersNameTheLanguageOfEachColumn) {
  const HeaderCase cases[] = {
      {"names in lower case",
       "key\tenglish\trussian\nK\tEn\tRu\n",
       SystemLanguage::Russian,
       "Ru",
       {SystemLanguage::English, SystemLanguage::Russian}},
      {"an unknown first name is English",
       "Key\tText\tRussian\nK\tEn\tRu\n",
       SystemLanguage::English,
       "En",
       {SystemLanguage::English, SystemLanguage::Russian}},
      {"an unknown later name is Unknown",
       "Key\tEnglish\tKlingon\tRussian\nK\tEn\tKl\tRu\n",
       SystemLanguage::Russian,
       "Ru",
       {SystemLanguage::English, SystemLanguage::Unknown, SystemLanguage::Russian}},
      {"surrounding white space and CR",
       "\tKey\t English \tRussian\r\nK\tEn\tRu\r\n",
       SystemLanguage::Russian,
       "Ru",
       {SystemLanguage::English, SystemLanguage::Russian}},
      {"no English: a short row gives its first value",
       "Key\tRussian\tGerman\nK\tRu\n",
       SystemLanguage::German,
       "Ru",
       {SystemLanguage::Russian, SystemLanguage::German}},
      {"a header of one cell holds nothing", "Key\nK\tEn\n", SystemLanguage::English, "K", {}},
      {"an empty file holds nothing", "", SystemLanguage::English, "K", {}},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The table comes first, because UseTranslations resets Localizator and the language has to be
    // set on the new state.
    UseTranslations(c.table);
    Localizator::SetLanguage(c.language);
    EXPECT_EQ(Localizator::ToLocalized("K"), c.expected);
    EXPECT_EQ(Localizator::Languages(), c.columns);
  }
}

// No file at all is a different case from an empty one, and both must end in keys that translate
// to themselves.
TEST_F(Localisation, WithoutTheResourceEveryKeyIsItself) {
  UseTranslations(std::nullopt);
  Localizator::LocalizatorSetRussian();
  EXPECT_EQ(Localizator::ToLocalized("Hello"), "Hello");
  EXPECT_TRUE(Localizator::Translations().empty());
}

TEST_F(Localisation, LanguageIsTheStoredChoiceElseTheSystemLanguage) {
  EXPECT_EQ(Localizator::Language(), SystemLanguage::German);
  int changes = 0;
  const auto token = Localizator::OnLanguageChanged.AddListener([&] { ++changes; });
  Localizator::SetLanguage(SystemLanguage::Russian);
  EXPECT_EQ(Localizator::Language(), SystemLanguage::Russian);
  EXPECT_EQ(changes, 1);
  // Written straight to the preferences, past Localizator. The next read already gives German, so
  // the stored number is read and validated when the language is asked for and not kept from
  // SetLanguage.
  engine::Storage::Prefs().SetInt("localizatorForceLanguage", 99);  // not a language
  EXPECT_EQ(Localizator::Language(), SystemLanguage::German);
  // The event is static and the listener refers to a local variable, so it has to be removed
  // before the test returns.
  Localizator::OnLanguageChanged.RemoveListener(token);
}

// The starting language is German, which is neither of the two, and the first toggle then picks
// Russian.
TEST_F(Localisation, ExampleTogglesBetweenRussianAndEnglish) {
  engine::GameObject& object = engine::GameObject::Create("Example");
  auto* example = object.AddComponent<Tolvenex::Example>();
  example->ToggleLanguage();
  EXPECT_EQ(Localizator::Language(), SystemLanguage::Russian);
  example->ToggleLanguage();
  EXPECT_EQ(Localizator::Language(), SystemLanguage::English);
}

class LocalizedText : public Localisation {
 protected:
  LocalizedText() {
    Localizator::LocalizatorSetEnglish();
    engine::GameObject& object = engine::GameObject::Create("Label");
    // The text element is added before the label, which finds it on the same object and writes
    // into it.
    element_ = object.AddComponent<engine::ui::Text>();
    label_ = object.AddComponent<LocalizeText>();
    // Counts renders, so tests can tell a repeated render from none even when the text stays the
    // same.
    label_->OnLocalized.AddListener([this] { ++renders_; });
  }

  engine::ui::Text* element_ = nullptr;
  LocalizeText* label_ = nullptr;
  int renders_ = 0;
};

// The three renders are SetID, the switch to Russian and the enabling. The switch back to English
// while disabled renders nothing, and enabling catches up with it.
TEST_F(LocalizedText, ShowsTheTranslationAndFollowsTheLanguageWhileEnabled) {
  label_->SetID("Hello");
  EXPECT_EQ(element_->text(), "Hello");
  EXPECT_EQ(label_->Text(), element_);
  Localizator::LocalizatorSetRussian();
  EXPECT_EQ(element_->text(), "Привет");
  label_->SetEnabled(false);
  Localizator::LocalizatorSetEnglish();
  EXPECT_EQ(element_->text(), "Привет");
  label_->SetEnabled(true);
  EXPECT_EQ(element_->text(), "Hello");
  EXPECT_EQ(renders_, 3);
}

// Capitalize touches just the first letter, so wORLD stays as it is. Title case lowers the rest of
// a word but leaves words in full capitals alone, which is why USA and МИР survive while wORLD
// becomes World.
TEST_F(LocalizedText, ConvertsCase) {
  const std::pair<LocalizeText::CaseType, const char*> cases[] = {
      {LocalizeText::CaseType::Normal, "hello wORLD of USA"},
      {LocalizeText::CaseType::UpperCase, "HELLO WORLD OF USA"},
      {LocalizeText::CaseType::Capitalize, "Hello wORLD of USA"},
      {LocalizeText::CaseType::LowerCase, "hello world of usa"},
      {LocalizeText::CaseType::TitleCase, "Hello World Of USA"},
  };
  label_->SetID("Cased");
  for (const auto& [type, expected] : cases) {
    label_->SetLetters(type);
    EXPECT_EQ(element_->text(), expected) << static_cast<int>(type);
  }
  Localizator::LocalizatorSetRussian();
  label_->SetLetters(LocalizeText::CaseType::TitleCase);
  EXPECT_EQ(element_->text(), "Привет МИР");
  label_->SetLetters(LocalizeText::CaseType::UpperCase);
  EXPECT_EQ(element_->text(), "ПРИВЕТ МИР");
}

TEST_F(LocalizedText, FillsPlaceholdersAndShowsTheTextWhenTheyCannotBeFilled) {
  label_->SetID("Placeholder");
  EXPECT_EQ(element_->text(), "got {0}");
  label_->SetArguments({FormatArgument(5)});
  EXPECT_EQ(element_->text(), "got 5");
  // The argument 5 is kept when the key changes, so {0} could be filled but {1} could not. The
  // label then shows the raw text and logs an error instead of showing half a result.
  label_->SetID("TwoPlaces");
  EXPECT_EQ(element_->text(), "{0} and {1}");
  EXPECT_TRUE(log_.HasPart(LogLevel::Error,
                           "LocalizeText: could not format \"{0} and {1}\" of key \"TwoPlaces\""));
  // Index 1 is one past the end of the list, which grows to hold it. False means the label renders
  // at once.
  label_->SetArgument(1, FormatArgument("two"), false);
  EXPECT_EQ(element_->text(), "5 and two");
  label_->SetArguments(nullptr);
  EXPECT_TRUE(label_->Arguments().empty());
  EXPECT_EQ(element_->text(), "{0} and {1}");
}

// Setting index 2 on an empty list fills positions 0 and 1 with empty arguments. These count as
// present and print as nothing, so the text becomes " and " and is not left unformatted; 2.5 has
// no placeholder and is ignored.
TEST_F(LocalizedText, SilentArgumentsWaitForTheNextRender) {
  label_->SetID("TwoPlaces");
  const int before = renders_;
  label_->SetArgument(2, FormatArgument(2.5), true);
  EXPECT_EQ(renders_, before);
  ASSERT_EQ(label_->Arguments().size(), 3u);
  EXPECT_TRUE(label_->Arguments()[0].IsEmpty());
  label_->UpdateText();
  EXPECT_EQ(element_->text(), " and ");
}

// A translation that exists but is empty gets a visible marker, so a blank label cannot pass
// unnoticed.
TEST_F(LocalizedText, AnEmptyTranslationShowsAMarker) {
  label_->SetID("Empty");
  EXPECT_EQ(element_->text(), ">_<");
  label_->SetID("");
  EXPECT_EQ(element_->text(), ">_<");
}

TEST_F(LocalizedText, FirstLetterToUpperChangesOnlyTheFirstCharacter) {
  EXPECT_EQ(LocalizeText::FirstLetterToUpper(""), "");
  EXPECT_EQ(LocalizeText::FirstLetterToUpper("я"), "Я");
  EXPECT_EQ(LocalizeText::FirstLetterToUpper("élan VITAL"), "Élan VITAL");
}

class LocalizedImage : public Localisation {
 protected:
  LocalizedImage() {
    Localizator::LocalizatorSetEnglish();
    engine::GameObject& object = engine::GameObject::Create("Flag");
    image_ = object.AddComponent<engine::ui::Image>();
    flag_ = object.AddComponent<LocalizeImage>();
    flag_->SetDefaultSprite(&flag);
    // Russian goes in before English, so English sits at index 1, which the editing test relies
    // on.
    flag_->AddLanguage(SystemLanguage::Russian, &flagRu);
    flag_->AddLanguage(SystemLanguage::English, &flagEn);
  }
  engine::Sprite* Shown() const { return image_->sprite(); }

  // The sprites are told apart by address alone, so they need no content. The component stores
  // pointers to them and does not own them.
  engine::Sprite flag, flagRu, flagEn, kept;
  engine::ui::Image* image_ = nullptr;
  LocalizeImage* flag_ = nullptr;
};

TEST_F(LocalizedImage, ShowsTheLanguagesSpriteElseTheDefault) {
  flag_->UpdateImage();
  EXPECT_EQ(Shown(), &flagEn);
  Localizator::LocalizatorSetRussian();
  EXPECT_EQ(Shown(), &flagRu);
  flag_->SetEnabled(false);  // it follows the language while disabled too
  // French has no entry and falls back to the default sprite. Unlike the text label, the image
  // changes although its component is disabled.
  Localizator::SetLanguage(SystemLanguage::French);
  EXPECT_EQ(Shown(), &flag);
  flag_->RemoveLanguage(SystemLanguage::English);
  Localizator::LocalizatorSetEnglish();
  EXPECT_EQ(Shown(), &flag);
}

// HasTranslations returns a position, or -1 when there is none. Removing Russian leaves English
// alone; the two calls without arguments then append Russian and Afrikaans with null sprites.
// Having an entry is enough to count as localized: both are left out of the missing languages
// despite their null sprites, so 43 less 3 remain.
TEST_F(LocalizedImage, EditsLanguagesInPairs) {
  EXPECT_EQ(flag_->HasTranslations(SystemLanguage::English), 1);
  EXPECT_EQ(flag_->HasTranslations(SystemLanguage::French), -1);
  flag_->RemoveLanguage(SystemLanguage::Russian);
  flag_->AddLanguage();  // Russian first
  flag_->AddLanguage();  // then the first language without a sprite
  EXPECT_THAT(flag_->Languages(), ElementsAre(SystemLanguage::English, SystemLanguage::Russian,
                                              SystemLanguage::Afrikaans));
  ASSERT_EQ(flag_->Sprites().size(), 3u);
  EXPECT_EQ(flag_->Sprites()[0], &flagEn);
  EXPECT_EQ(flag_->Sprites()[1], nullptr);
  EXPECT_EQ(flag_->Sprites()[2], nullptr);
  const std::vector<SystemLanguage> missing = flag_->GetNotLocalizedLanguages();
  EXPECT_EQ(missing.size(), 43u - 3u);
  EXPECT_EQ(missing.front(), SystemLanguage::Arabic);
}

TEST_F(LocalizedImage, ADestroyedImageComponentIsForgotten) {
  // Just the component goes, while the image stays. Since disabling does not stop it from
  // following the language, destruction has to, or the switch to Russian would overwrite the kept
  // sprite.
  engine::Object::DestroyImmediate(flag_);
  image_->SetSprite(&kept);
  Localizator::LocalizatorSetRussian();
  EXPECT_EQ(Shown(), &kept);
}

struct NumberCase {
  double value;
  const char* format;
  SystemLanguage culture;
  const char* expected;
};

// The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
// 1.00; rounding its shortest decimal digits gives 1.01. A result that rounds to zero loses its
// minus sign, as -0.4 shows.
TEST(NumberFormat, RoundsHalvesAwayFromZeroOnTheDecimalDigits) {
  // The formats are of two kinds: a letter with an optional precision, and patterns built from 0
  // and #. In patterns, a section after a semicolon serves negative numbers and replaces the sign,
  // so -5 gives (5), and each comma at the end divides by a thousand, so 1234567 with two of them
  // gives 1. Quoted or backslashed characters are copied as they are.
  const NumberCase cases[] = {
      {2.5, "F0", SystemLanguage::Unknown, "3"},
      {-2.5, "F0", SystemLanguage::Unknown, "-3"},
      {1.235, "F2", SystemLanguage::Unknown, "1.24"},
      {1.005, "F2", SystemLanguage::Unknown, "1.01"},
      {-0.4, "F0", SystemLanguage::Unknown, "0"},
      {0.5, "F", SystemLanguage::Unknown, "0.50"},
      {1234567.891, "N2", SystemLanguage::English, "1,234,567.89"},
      {1234567.891, "N2", SystemLanguage::Russian, "1\u00A0234\u00A0567,89"},
      {-1234.5, "N0", SystemLanguage::German, "-1.235"},
      {0.285, "P0", SystemLanguage::English, "29%"},
      {0.125, "P1", SystemLanguage::Russian, "12,5 %"},
      {-0.125, "P1", SystemLanguage::Turkish, "-%12,5"},
      {1234, "G3", SystemLanguage::Unknown, "1.23E+03"},
      {0.0001234, "G3", SystemLanguage::Unknown, "0.000123"},
      {0.00001234, "G3", SystemLanguage::Unknown, "1.23E-05"},
      {1.5, "G3", SystemLanguage::Russian, "1,5"},
      {0.1, "", SystemLanguage::Unknown, "0.1"},
      {1e15, "R", SystemLanguage::Unknown, "1E+15"},
      {12345.0, "E2", SystemLanguage::Unknown, "1.23E+004"},
      {2.25, "0.0", SystemLanguage::Unknown, "2.3"},
      {59.6, "0.", SystemLanguage::Unknown, "60"},
      {0.5, "#.##", SystemLanguage::Unknown, ".5"},
      {1.0, "0.##", SystemLanguage::Unknown, "1"},
      {0.25, "0%", SystemLanguage::Unknown, "25%"},
      {-5, "0;(0)", SystemLanguage::Unknown, "(5)"},
      {1234567, "#,0", SystemLanguage::English, "1,234,567"},
      {1234567, "0,,", SystemLanguage::English, "1"},
      {7, "'x'00\\#", SystemLanguage::Unknown, "x07#"},
      {std::numeric_limits<double>::quiet_NaN(), "F2", SystemLanguage::Unknown, "NaN"},
      {-std::numeric_limits<double>::infinity(), "N0", SystemLanguage::Unknown, "-Infinity"},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(NumberFormat::Format(c.value, c.format, Culture::ForLanguage(c.culture)), c.expected)
        << c.value << " as \"" << c.format << "\"";
}

TEST(NumberFormat, IntegersAndFloatsKeepTheirOwnDigits) {
  const Culture& invariant = Culture::Invariant();
  EXPECT_EQ(NumberFormat::Format(int64_t{7}, "D3", invariant), "007");
  EXPECT_EQ(NumberFormat::Format(int64_t{5}, "00", invariant), "05");
  EXPECT_EQ(NumberFormat::Format(int64_t{255}, "X4", invariant), "00FF");
  // The magnitude of this value does not fit int64_t, so the digits cannot be produced by simply
  // negating it.
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<int64_t>::min(), "", invariant),
            "-9223372036854775808");
  // The argument has to stay a float: widened to double first, its shortest digits would be those
  // of about 1.10000002.
  EXPECT_EQ(NumberFormat::Format(1.1f, "", invariant), "1.1");
  // D is for integers and Q is no format at all; both give no value instead of a guess.
  EXPECT_EQ(NumberFormat::Format(2.5, "D2", invariant), std::nullopt);
  EXPECT_EQ(NumberFormat::Format(2.5, "Q", invariant), std::nullopt);
}

// Doubled braces print single ones. A number after the comma is the width, positive for right
// alignment and negative for left. A format on a text argument is ignored, while one that does not
// suit a number makes the whole call fail, as do an index past the four arguments and unbalanced
// braces.
TEST(CompositeFormat, FillsPlaceholdersOrFailsWithAReason) {
  const Culture& invariant = Culture::Invariant();
  const std::vector<FormatArgument> args = {FormatArgument("a"), FormatArgument(2.5),
                                            FormatArgument(42), FormatArgument()};
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"{0} x{1:F0}", "a x3"},  {"{{0}} {2}", "{0} 42"}, {"[{2,5}] [{2,-4}]", "[   42] [42  ]"},
      {"<{3}>", "<>"},          {"{0:F2}", "a"},         {"{4}", std::nullopt},
      {"{0", std::nullopt},     {"}", std::nullopt},     {"{x}", std::nullopt},
      {"{1:D2}", std::nullopt},
  };
  for (const auto& [format, expected] : cases) {
    std::string error;
    EXPECT_EQ(CompositeFormat::Format(format, args, invariant, &error), expected) << format;
    // The reason must be filled on failure and stay empty on success, so callers may test either.
    EXPECT_EQ(error.empty(), expected.has_value()) << format;
  }
  EXPECT_EQ(CompositeFormat::Format("{0:N1}", std::vector<FormatArgument>{FormatArgument(1234.56)},
                                    Culture::ForLanguage(SystemLanguage::French)),
            "1\u202F234,6");
}

TEST(UnicodeText, MapsCaseForLatinGreekAndCyrillic) {
  // Mapping goes character by character, so ß stays and does not become SS. The digraph ǆ has a
  // separate title form, ǅ, used when it starts a word in title case.
  EXPECT_EQ(UnicodeText::ToUpper("straße ёжик ÿ ǆ ω ά"), "STRAßE ЁЖИК Ÿ Ǆ Ω Ά");
  EXPECT_EQ(UnicodeText::ToLower("ÀÉÎ ŁÓDŹ ПРИВЕТ Ѣ İ ẞ"), "àéî łódź привет ѣ i ß");
  // A hyphen starts a new word but an apostrophe does not: X-Ray, yet O'neil.
  EXPECT_EQ(UnicodeText::ToTitleCase("hello wORLD USA o'neil ǆemal мир1 x-ray"),
            "Hello World USA O'neil ǅemal Мир1 X-Ray");
  // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  EXPECT_EQ(UnicodeText::ToUpper("a\xFF"
                                 "b"),
            "A\xFF"
            "B");  // bad bytes stay
  // White space goes beyond ASCII here: the no-break space is trimmed, and the ideographic space
  // in the next check counts as blank.
  EXPECT_EQ(UnicodeText::Trim("\t\u00A0 text \r\n"), "text");
  EXPECT_TRUE(UnicodeText::IsBlank(" \u3000"));
  EXPECT_TRUE(UnicodeText::IsUpper(U'Ж'));
  EXPECT_FALSE(UnicodeText::IsUpper(U'ж'));
  EXPECT_FALSE(UnicodeText::IsUpper(U'1'));
}

}  // namespace localisation_test
