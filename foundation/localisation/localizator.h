// Localizator: translates localisation keys with the tab-separated resource "translations"
// (content/resources/translations.txt), read once on first use in the invariant culture. The
// language is the one the player forced (preference "localizatorForceLanguage"), else the
// system's. A missing key translates to itself; a language without a column takes the first
// value column; a row too short for its language's column takes the English value, then the
// row's first value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/application/system_language.h"
#include "engine/core/event.h"
#include "engine/core/per_engine.h"

namespace Tolvenex {

class Localizator {
 public:
  /// One key and its values, one per language column in column order.
  struct Trans {
    std::string code;
    std::vector<std::string> val;
    /// "{code}: {values joined by ", "}".
    std::string ToString() const;
  };

  static constexpr std::string_view kForceLanguageKey = "localizatorForceLanguage";
  static constexpr std::string_view kResourcePath = "translations";

  /// Raised when the language is set.
  static inline engine::PerEngineEvent<> OnLanguageChanged;

  /// The forced language when stored, else the system language.
  static engine::SystemLanguage Language();
  /// Stores the language as the forced one and raises OnLanguageChanged.
  static void SetLanguage(engine::SystemLanguage language);

  /// s(key, Unknown): the key in the current language.
  static std::string ToLocalized(std::string_view key);
  /// The key in `language` (Unknown: the current language).
  static std::string s(std::string_view key, engine::SystemLanguage language);
  static bool ContainsKey(std::string_view key);
  /// The first value column of `language`; -1 when it has none.
  static int32_t GetLangIndex(engine::SystemLanguage language);
  /// The language of each value column.
  static const std::vector<engine::SystemLanguage>& Languages();
  /// Every entry in file order.
  static const std::vector<Trans>& Translations();

  static void LocalizatorSetRussian();
  static void LocalizatorSetEnglish();

  /// Replaces the table with one parsed from `text` (tools and tests; the game reads the
  /// resource once).
  static void Parse(std::string_view text);
  /// Forgets the table, so that the next use reads the resource of the running engine again.
  static void Reset();
  /// Counts table replacements, so that callers caching translations know when to drop them.
  static uint64_t Generation();
};

}  // namespace Tolvenex
