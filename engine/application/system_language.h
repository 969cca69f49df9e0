// SystemLanguage: the language of the user's system, as the platform numbers it. The numbers are
// stored (preferences) and shared with content, so no value is ever renumbered.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class SystemLanguage : int32_t {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,  ///< Not recognised; also "no language given" where a language is optional.
};

/// The English name, spelt as the enum value ("Russian", "ChineseSimplified"); "Unknown" for
/// values outside the list.
std::string_view SystemLanguageName(SystemLanguage language);

/// The language whose name matches `name` without regard to ASCII case; nullopt when none does.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

/// The ISO 639-1 code ("ru", "en"; "zh" for every Chinese value, "sh" for SerboCroatian); empty
/// for Unknown.
std::string_view SystemLanguageIsoCode(SystemLanguage language);

/// The language of a POSIX locale name (language[_territory][.codeset][@modifier], e.g.
/// "ru_RU.UTF-8"). "C", "POSIX" and an empty name are English; Chinese is Traditional for
/// TW, HK and MO or a Hant script, else Simplified; an unlisted language is Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

/// The language of the first of LC_ALL, LC_MESSAGES, LANG that is set and not empty (the order
/// POSIX gives them for message texts); English when none is.
SystemLanguage SystemLanguageFromEnvironment();

}  // namespace engine
