/*
 * Converts between language values, English names, ISO codes and locale names through one table
 * whose row position is the enum's number. Going from a value to text indexes the table after a
 * range check; going from text to a value scans it and takes the first match. The environment
 * lookup only chooses a variable and hands its text to the locale parser, which tries Chinese,
 * then the aliases, then the table. The returned views point at string literals, so they stay
 * valid for the whole run.
 */
#include "engine/application/system_language.h"

#include <array>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

struct LanguageEntry {
  std::string_view name;
  // Not unique: three rows share "zh" and Unknown's is empty, so a code can't be turned back into
  // a value by a plain scan.
  std::string_view isoCode;
};

// Indexed by the enum's value.
constexpr std::array<LanguageEntry, 43> kLanguages = {{
    {"Afrikaans", "af"},
    {"Arabic", "ar"},
    {"Basque", "eu"},
    {"Belarusian", "be"},
    {"Bulgarian", "bg"},
    {"Catalan", "ca"},
    {"Chinese", "zh"},
    {"Czech", "cs"},
    {"Danish", "da"},
    {"Dutch", "nl"},
    {"English", "en"},
    {"Estonian", "et"},
    {"Faroese", "fo"},
    {"Finnish", "fi"},
    {"French", "fr"},
    {"German", "de"},
    {"Greek", "el"},
    {"Hebrew", "he"},
    {"Hungarian", "hu"},
    {"Icelandic", "is"},
    {"Indonesian", "id"},
    {"Italian", "it"},
    {"Japanese", "ja"},
    {"Korean", "ko"},
    {"Latvian", "lv"},
    {"Lithuanian", "lt"},
    {"Norwegian", "no"},
    {"Polish", "pl"},
    {"Portuguese", "pt"},
    {"Romanian", "ro"},
    {"Russian", "ru"},
    {"SerboCroatian", "sh"},
    {"Slovak", "sk"},
    {"Slovenian", "sl"},
    {"Spanish", "es"},
    {"Swedish", "sv"},
    {"Thai", "th"},
    {"Turkish", "tr"},
    {"Ukrainian", "uk"},
    {"Vietnamese", "vi"},
    {"ChineseSimplified", "zh"},
    {"ChineseTraditional", "zh"},
    {"Unknown", ""},
}};

// Locale codes that differ from the ISO code above or are its aliases.
struct CodeAlias {
  // Must be lower case, since it is compared exactly with an already lowered code.
  std::string_view code;
  SystemLanguage language;
};
constexpr std::array<CodeAlias, 7> kAliases = {{
    {"iw", SystemLanguage::Hebrew},
    {"in", SystemLanguage::Indonesian},
    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},
    {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian},
}};

// Changes ASCII letters only and ignores the C locale, so bytes of UTF-8 sequences pass through as
// they are.
char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = AsciiLower(c);
  return out;
}

// For "zh_Hant_TW" the territory arrives as "Hant_TW": it equals none of the three codes, but its
// first four characters match the script.
bool IsTraditionalChinese(std::string_view territory, std::string_view modifier) {
  for (std::string_view t : {"tw", "hk", "mo"})
    if (EqualsIgnoreCase(territory, t)) return true;
  // "zh_Hant_TW" style names put the script where a territory goes; "@hant" is rarer.
  return EqualsIgnoreCase(territory.substr(0, 4), "hant") || EqualsIgnoreCase(modifier, "hant");
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  // A negative value turns into a huge size_t, so the single check below rejects both ends of the
  // range.
  const auto index = static_cast<size_t>(language);
  if (index >= kLanguages.size()) return "Unknown";
  return kLanguages[index].name;
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
  for (size_t i = 0; i < kLanguages.size(); ++i)
    if (EqualsIgnoreCase(kLanguages[i].name, name)) return static_cast<SystemLanguage>(i);
  return std::nullopt;
}

std::string_view SystemLanguageIsoCode(SystemLanguage language) {
  const auto index = static_cast<size_t>(language);
  if (index >= kLanguages.size()) return "";
  return kLanguages[index].isoCode;
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  const size_t codeEnd = locale.find_first_of("_-.@");
  // Without a separator codeEnd is npos and the whole text is the code. "C.UTF-8" gives "c", and
  // ".UTF-8" gives an empty code.
  const std::string code = Lower(locale.substr(0, codeEnd));
  if (code.empty() || code == "c" || code == "posix") return SystemLanguage::English;

  std::string_view territory;
  std::string_view modifier;
  // Only '_' or '-' starts a territory; after "." or "@" it stays empty. "sr_RS.UTF-8@latin"
  // splits into "sr", "RS" and "latin".
  if (codeEnd != std::string_view::npos && (locale[codeEnd] == '_' || locale[codeEnd] == '-')) {
    territory = locale.substr(codeEnd + 1);
    territory = territory.substr(0, territory.find_first_of(".@"));
  }
  if (const size_t at = locale.find('@'); at != std::string_view::npos)
    modifier = locale.substr(at + 1);

  // Decided before the scans because the code alone can't separate the two scripts; a bare "zh"
  // ends up Simplified.
  if (code == "zh")
    return IsTraditionalChinese(territory, modifier) ? SystemLanguage::ChineseTraditional
                                                     : SystemLanguage::ChineseSimplified;
  for (const CodeAlias& alias : kAliases)
    if (alias.code == code) return alias.language;
  // The generic Chinese value shares "zh" and is never produced from a locale.
  for (size_t i = 0; i < kLanguages.size(); ++i) {
    const auto language = static_cast<SystemLanguage>(i);
    if (language == SystemLanguage::Chinese || language == SystemLanguage::Unknown) continue;
    if (kLanguages[i].isoCode == code) return language;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable with text decides, even when its language is unlisted: LC_ALL=xx gives
    // Unknown and LANG is not consulted.
    if (value != nullptr && value[0] != '\0') return SystemLanguageFromLocale(value);
  }
  return SystemLanguage::English;
}

}  // namespace engine
