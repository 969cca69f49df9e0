#include "foundation/localisation/localizator.h"

#include <functional>
#include <optional>
#include <unordered_map>

#include "engine/application/application.h"
#include "engine/core/data_asset.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "foundation/localisation/unicode_text.h"

namespace Tolvenex {
namespace {

using engine::SystemLanguage;

// Together with std::equal_to<>, `is_transparent` lets the map be searched with a string_view
// without building a std::string for each lookup.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct Table {
  // Also true after the resource was found missing, so the load and its warning are not repeated
  // on each lookup.
  bool loaded = false;
  // Raised by every parse and reset and never set back, so a number remembered by a caller cannot
  // match a later table.
  uint64_t generation = 0;
  std::vector<Localizator::Trans> translations;
  // Position i is the language of `val[i]`; a row may still hold fewer values than there are
  // languages.
  std::vector<SystemLanguage> mLanguages;
  /// Key to its first entry, for lookups in file order without a scan.
  std::unordered_map<std::string, size_t, StringHash, std::equal_to<>> firstByKey;
};

// The running engine's: its content root holds the resource.
Table& TheTable() {
  static engine::PerEngine<Table> table;
  return table.Get();
}

// Empty cells are kept so that columns stay aligned: "a", tab, tab, "b" gives "a", "" and "b". The
// cells are views and last only as long as the text behind `line`.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return cells;
    start = tab + 1;
  }
}

// Drops every double quote, not just an enclosing pair, and with `lineBreaks` turns "<br>" into a
// newline. The tag is four characters long: three are skipped by hand and the fourth by the loop.
std::string CleanCell(std::string_view cell, bool lineBreaks) {
  std::string out;
  const std::string_view trimmed = Common::UnicodeText::Trim(cell);
  out.reserve(trimmed.size());
  for (size_t i = 0; i < trimmed.size(); ++i) {
    if (trimmed[i] == '"') continue;
    if (lineBreaks && trimmed.compare(i, 4, "<br>") == 0) {
      out.push_back('\n');
      i += 3;
      continue;
    }
    out.push_back(trimmed[i]);
  }
  return out;
}

void ParseInto(Table& table, std::string_view text) {
  table.translations.clear();
  table.mLanguages.clear();
  table.firstByKey.clear();
  ++table.generation;
  size_t lineStart = 0;
  bool header = true;
  // The end position itself is still a line, so empty text runs once, as a header with too few
  // cells. After the last line, lineStart becomes size + 1, which ends the loop.
  while (lineStart <= text.size()) {
    const size_t end = text.find('\n', lineStart);
    const std::string_view line =
        text.substr(lineStart, end == std::string_view::npos ? end : end - lineStart);
    lineStart = end == std::string_view::npos ? text.size() + 1 : end + 1;
    const std::vector<std::string_view> cells = SplitTabs(Common::UnicodeText::Trim(line));
    if (header) {
      header = false;
      if (cells.size() < 2) return;
      for (size_t i = 1; i < cells.size(); ++i) {
        // An unrecognised name still takes a place, or later columns would shift. A key cell
        // followed by an unknown label, Russian and another unknown label gives English, Russian,
        // Unknown.
        const std::optional<SystemLanguage> language =
            engine::SystemLanguageFromName(Common::UnicodeText::Trim(cells[i]));
        // Sheets often head the first column with a label of their own; it holds English.
        table.mLanguages.push_back(language ? *language
                                   : i == 1 ? SystemLanguage::English
                                            : SystemLanguage::Unknown);
      }
      continue;
    }
    if (cells.size() < 2 || cells[0].empty()) continue;
    Localizator::Trans entry;
    entry.code = CleanCell(cells[0], false);
    for (size_t i = 1; i < cells.size(); ++i)
      entry.val.push_back(CleanCell(cells[i], true));
    // The size is read before the push, so it is the index of the new entry. try_emplace keeps the
    // first row of a duplicate key; later ones remain in the list but are not found by key.
    table.firstByKey.try_emplace(entry.code, table.translations.size());
    table.translations.push_back(std::move(entry));
  }
}

/// The table, read from the running engine's resources on first use. Without an engine nothing
/// is marked read, so a later engine still gets its translations.
Table& Loaded() {
  Table& table = TheTable();
  if (table.loaded) return table;
  engine::Engine* running = engine::Engine::Current();
  if (!running) return table;
  // Set before the load, so a missing resource counts as read until Reset is called.
  table.loaded = true;
  const auto* asset =
      running->resources().Load<engine::TextAsset>(std::string(Localizator::kResourcePath));
  if (!asset) {
    engine::Log::Warning("Localizator: no \"translations\" resource; keys stay untranslated.");
    return table;
  }
  ParseInto(table, asset->text());
  return table;
}

// The pointer leads into the table's vector and is valid only until the next parse or reset.
const Localizator::Trans* Find(const Table& table, std::string_view key) {
  const auto found = table.firstByKey.find(key);
  return found == table.firstByKey.end() ? nullptr : &table.translations[found->second];
}

int32_t IndexIn(const Table& table, SystemLanguage language) {
  for (size_t i = 0; i < table.mLanguages.size(); ++i)
    if (table.mLanguages[i] == language) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

std::string Localizator::Trans::ToString() const {
  std::string out = code + ": ";
  for (size_t i = 0; i < val.size(); ++i) {
    if (i > 0) out += ", ";
    out += val[i];
  }
  return out;
}

SystemLanguage Localizator::Language() {
  if (engine::Engine::Current()) {
    const engine::Prefs& prefs = engine::Storage::Prefs();
    if (prefs.HasKey(kForceLanguageKey)) {
      const int32_t stored = prefs.GetInt(kForceLanguageKey, -1);
      // A stored number outside the enum's range is ignored and the system language applies. The
      // default of -1 fails this test too.
      if (stored >= 0 && stored <= static_cast<int32_t>(SystemLanguage::Unknown))
        return static_cast<SystemLanguage>(stored);
    }
  }
  return engine::Application::Instance().SystemLanguage();
}

void Localizator::SetLanguage(SystemLanguage language) {
  if (engine::Engine::Current())
    engine::Storage::Prefs().SetInt(kForceLanguageKey, static_cast<int32_t>(language));
  else
    engine::Log::Warning("Localizator: the language was set without a running engine; not stored.");
  // Raised after storing, so listeners that ask for Language() see the new choice. It is raised
  // even when the language did not change.
  OnLanguageChanged.Invoke();
}

std::string Localizator::ToLocalized(std::string_view key) {
  return s(key, SystemLanguage::Unknown);
}

std::string Localizator::s(std::string_view key, SystemLanguage language) {
  if (language == SystemLanguage::Unknown) language = Language();
  const Table& table = Loaded();
  const Trans* entry = Find(table, key);
  if (!entry) return std::string(key);
  const int32_t index = IndexIn(table, language);
  if (index == -1) return entry->val.empty() ? std::string(key) : entry->val.front();
  // With columns English and Russian and a row of one value, Russian has index 1 and 1 < 2 holds,
  // so the English value at 0 is returned. An empty cell counts as a value and is returned as
  // empty text.
  if (static_cast<int32_t>(entry->val.size()) < index + 1) {
    engine::Log::Warning("Localizator: could not find translation for \"" + std::string(key) +
                         "\" key. Applied english (default) translation");
    const int32_t english = IndexIn(table, SystemLanguage::English);
    if (english >= 0 && english < static_cast<int32_t>(entry->val.size()))
      return entry->val[english];
    return entry->val.empty() ? std::string(key) : entry->val.front();
  }
  return entry->val[index];
}

bool Localizator::ContainsKey(std::string_view key) {
  return Find(Loaded(), key) != nullptr;
}

int32_t Localizator::GetLangIndex(SystemLanguage language) {
  return IndexIn(Loaded(), language);
}

// The reference is to the shared table itself, so a later Parse or Reset changes what it shows.
const std::vector<SystemLanguage>& Localizator::Languages() {
  return Loaded().mLanguages;
}

const std::vector<Localizator::Trans>& Localizator::Translations() {
  return Loaded().translations;
}

void Localizator::LocalizatorSetRussian() {
  SetLanguage(SystemLanguage::Russian);
}

void Localizator::LocalizatorSetEnglish() {
  SetLanguage(SystemLanguage::English);
}

void Localizator::Parse(std::string_view text) {
  Table& table = TheTable();
  // Marks the table as read, or the next lookup would replace this text with the resource.
  table.loaded = true;
  ParseInto(table, text);
}

void Localizator::Reset() {
  Table& table = TheTable();
  table.loaded = false;
  table.translations.clear();
  table.mLanguages.clear();
  table.firstByKey.clear();
  // Counts as a replacement of its own; reading the resource afterwards raises the number once
  // more.
  ++table.generation;
}

// Goes through Loaded(), so a first call may read the resource, and the number returned already
// includes that.
uint64_t Localizator::Generation() {
  return Loaded().generation;
}

}  // namespace Tolvenex
