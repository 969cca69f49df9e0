/*
 * Walks the rows of a tab-separated table once and writes their values into a Balance. Parser::Run
 * takes rows as top-level values until it meets the key "building", then hands over to Block,
 * which consumes rows up to a blank key and returns the row to go on from. The cell parsers report
 * failure as an empty optional with an error text, which the Read functions log while keeping the
 * earlier value. A building row without a name cell throws instead, and Block then drops that
 * block. Balance::Init must run afterwards before the new blocks can be found by name.
 */
#include "data/balance/balance_sheet.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/balance/balance.h"
#include "data/content/buildings.h"
#include "data/content/element.h"
#include "data/content/elements.h"
#include "engine/application/invariant_number.h"
#include "engine/log/log.h"

namespace Data {

namespace {

using Common::TabSeparatedTable;
using Row = std::vector<std::string>;

// Zero-based column indexes, so L, the twelfth column, is 11.
constexpr int kColA = 0, kColB = 1, kColE = 4, kColK = 10, kColL = 11;

std::string Number(int64_t n) {
  return std::to_string(n);
}

/// "A", "B", ... "Z", "AA", ...
std::string ColumnLetter(int column) {
  // Letters form a base 26 number without a zero digit, hence the `c - 1`. Column 27 starts with c
  // = 28, gives 'B', goes on with c = 1, gives 'A', and ends as "AB".
  std::string letters;
  for (int c = column + 1; c > 0; c = (c - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters;
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

// Rows can be shorter than the sheet is wide, so a column past the end gives null. The pointer is
// into `row` and lives no longer than it.
const std::string* CellAt(const Row& row, int column) {
  return column < static_cast<int>(row.size()) ? &row[column] : nullptr;
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n\f\v");
  return text.substr(first, last - first + 1);
}

// Invariant culture with group separators: commas may only group the integer digits.
std::optional<double> ParseNumber(std::string_view text, std::string& error) {
  // "1,234.5" becomes "1234.5", while ",5" and "1.5,0" are refused. The length of a group is not
  // checked, so "12,34" reads as 1234.
  const std::string_view trimmed = Trimmed(text);
  std::string plain;
  bool inFraction = false;
  for (char c : trimmed) {
    if (c == '.' || c == 'e' || c == 'E') inFraction = true;
    if (c == ',') {
      if (inFraction || plain.empty() || !std::isdigit(static_cast<unsigned char>(plain.back()))) {
        // An emptied `plain` marks the text as refused; blank text ends in the same error below.
        plain.clear();
        break;
      }
      continue;
    }
    plain += c;
  }
  const std::optional<double> value =
      plain.empty() ? std::nullopt : engine::ParseDoubleInvariant(plain);
  if (!value) {
    error = "'" + std::string(text) + "' is not a number";
    return std::nullopt;
  }
  if (!std::isfinite(*value)) {
    error = "'" + std::string(text) + "' is not a finite number";
    return std::nullopt;
  }
  return value;
}

std::optional<double> ParseDouble(std::string_view text, std::string& error) {
  return ParseNumber(text, error);
}

std::optional<float> ParseFloat(std::string_view text, std::string& error) {
  const std::optional<double> value = ParseNumber(text, error);
  if (!value) return std::nullopt;
  const float single = static_cast<float>(*value);
  // Tested again after narrowing: 1e39 is a finite double but lies beyond the float range of about
  // 3.4e38.
  if (!std::isfinite(single)) {
    error = "'" + std::string(text) + "' is out of range for Single";
    return std::nullopt;
  }
  return single;
}

// Read as a single-precision float, then rounded to the nearest integer, halves to even.
std::optional<int32_t> ParseInt(std::string_view text, std::string& error) {
  // Going through a float keeps 24 significant bits, so 16777217 reads as 16777216. In the default
  // rounding mode "2.5" gives 2 and "3.5" gives 4.
  const std::optional<float> single = ParseFloat(text, error);
  if (!single) return std::nullopt;
  const double rounded = std::nearbyint(static_cast<double>(*single));
  // Compared as a double, which holds both limits exactly, because casting an out-of-range value
  // to int32_t is undefined.
  if (rounded < INT32_MIN || rounded > INT32_MAX) {
    error = "'" + std::string(text) + "' is out of range for Int32";
    return std::nullopt;
  }
  return static_cast<int32_t>(rounded);
}

// Ties a target type to its parser and to the type name used in the log. The general template has
// no definition, so reading a cell into an unsupported type does not compile.
template <class T>
struct CellType;
template <>
struct CellType<double> {
  static constexpr const char* name = "Double";
  static std::optional<double> Parse(std::string_view t, std::string& e) {
    return ParseDouble(t, e);
  }
};
template <>
struct CellType<int32_t> {
  static constexpr const char* name = "Int32";
  static std::optional<int32_t> Parse(std::string_view t, std::string& e) { return ParseInt(t, e); }
};

/// The cell's value, or nothing with `error` set.
template <class T>
std::optional<T> TryCell(const Row& row, int column, std::string& error) {
  const std::string* cell = CellAt(row, column);
  // A missing cell gets its own message; a cell that exists but is empty goes to the parser and
  // fails there as not a number.
  if (!cell) {
    error = "the cell is missing";
    return std::nullopt;
  }
  return CellType<T>::Parse(*cell, error);
}

/// Reads one cell into `target`; on failure keeps it and logs where.
template <class T>
bool ReadCell(const Row& row, int rowIndex, int column, T& target) {
  std::string error;
  const std::optional<T> value = TryCell<T>(row, column, error);
  if (!value) {
    // The place is given both as the sheet shows it and as zero-based indexes: row index 6 and
    // column 4 read as "E7 (6,4)".
    engine::Log::Error("When parsing " + std::string(CellType<T>::name) + " at " +
                       ColumnLetter(column) + Number(rowIndex + 1) + " (" + Number(rowIndex) + "," +
                       Number(column) + "): " + error);
    return false;
  }
  target = *value;
  return true;
}

/// Three cells one by one, so a bad cell leaves the others read.
void ReadProgression(const Row& row, int rowIndex, int column, balance::Progression& target) {
  // Starting from B, the cells B, C and D fill Base, Rate and Delta. The target's Multiplier is
  // left as it was.
  ReadCell(row, rowIndex, column, target.Base);
  ReadCell(row, rowIndex, column + 1, target.Rate);
  ReadCell(row, rowIndex, column + 2, target.Delta);
}

std::string RowPlace(int rowIndex) {
  return "*" + Number(rowIndex + 1) + " (" + Number(rowIndex) + ",*)";
}

// Reads from B up to the first blank cell or the end of the row, so values after a gap are
// ignored. One bad cell rejects the whole list and `target` stays unchanged.
void ReadFloatList(const Row& row, int rowIndex, std::vector<float>& target, bool keepIfEmpty) {
  std::vector<float> list;
  for (int column = kColB; column < static_cast<int>(row.size()) && !IsBlank(row[column]);
       ++column) {
    std::string error;
    const std::optional<float> value = ParseFloat(row[column], error);
    if (!value) {
      engine::Log::Error("When parsing List<Single> at " + RowPlace(rowIndex) + ": " +
                         ColumnLetter(column) + ": " + error);
      return;
    }
    list.push_back(*value);
  }
  // The income rates ask for this because GetBuildingIncomeRate falls back on the last rate of the
  // list; the thresholds may be empty.
  if (list.empty() && keepIfEmpty) {
    engine::Log::Error("When parsing List<Single> at " + RowPlace(rowIndex) +
                       ": the list is empty; the previous list stays");
    return;
  }
  target = std::move(list);
}

/// Value E to G, upgrade price H to J, upgrades count K, all or nothing: a value that cannot be
/// built whole keeps the previous one.
std::shared_ptr<balance::UpgradableValue> ReadUpgradableValue(
    const Row& row, int rowIndex, const std::shared_ptr<balance::UpgradableValue>& previous) {
  // Built in a new object so that a failure halfway leaves `previous` untouched, also for others
  // who share it.
  auto made = std::make_shared<balance::UpgradableValue>();
  made->value.Multiplier = 0;
  made->upgradePrice.Multiplier = 0;
  // The order must match the columns from E on: index 0 is E, the value's Base, and index 3 is H,
  // the upgrade price's Base.
  double* cells[] = {&made->value.Base,        &made->value.Rate,        &made->value.Delta,
                     &made->upgradePrice.Base, &made->upgradePrice.Rate, &made->upgradePrice.Delta};
  std::string error;
  for (int i = 0; i < 6; ++i) {
    const std::optional<double> value = TryCell<double>(row, kColE + i, error);
    if (!value) {
      engine::Log::Error("When parsing UpgradableValue at " + RowPlace(rowIndex) + ": " +
                         ColumnLetter(kColE + i) + ": " + error);
      return previous;
    }
    *cells[i] = *value;
  }
  const std::optional<int32_t> count = TryCell<int32_t>(row, kColK, error);
  if (!count) {
    engine::Log::Error("When parsing UpgradableValue at " + RowPlace(rowIndex) + ": " +
                       ColumnLetter(kColK) + ": " + error);
    return previous;
  }
  made->upgradesCount = *count;
  return made;
}

// Thrown by BlockRow to give up a whole block, and caught in Block. Failures of single cells are
// logged and do not use it.
class BlockFailure {
 public:
  explicit BlockFailure(std::string message) : message(std::move(message)) {}
  std::string message;
};

class Parser {
 public:
  Parser(Balance& balance, const TabSeparatedTable& table) : balance_(balance), table_(table) {}

  void Run() {
    // Blocks are rebuilt from nothing, so a building that is gone from the sheet disappears,
    // whereas top-level values without a row keep what they had.
    balance_.buildings.clear();
    int r = 2;
    const int rows = static_cast<int>(table_.size());
    while (r < rows) {
      const Row& row = table_[r];
      const std::string key = row.empty() ? std::string() : row[kColA];
      if (key == "building") {
        // Block returns a row after `r` or the end of the table, so the loop moves forward even
        // when a block fails.
        r = Block(r);
        continue;
      }
      TopLevel(key, row, r);
      ++r;
    }
  }

 private:
  // Keys must match exactly, without trimming. Most single values sit in B, but bankRate is read
  // from E and bankTime uses the E to K layout of an upgradable value.
  void TopLevel(const std::string& key, const Row& row, int r) {
    if (key.empty()) return;
    if (key == "moneySoftInitial") {
      ReadCell(row, r, kColB, balance_.moneySoftInitial);
    } else if (key == "moneyHardInitial") {
      ReadCell(row, r, kColB, balance_.moneyHardInitial);
    } else if (key == "moneyHardMultiplyIncomeBonus") {
      ReadCell(row, r, kColB, balance_.moneyHardMultiplyIncomeBonus);
    } else if (key == "moneyHardNextBuilding") {
      ReadProgression(row, r, kColB, balance_.moneyHardNextBuilding);
    } else if (key == "complexityRate") {
      ReadProgression(row, r, kColB, balance_.complexityRate);
    } else if (key == "bankTime") {
      balance_.bankTime = ReadUpgradableValue(row, r, balance_.bankTime);
    } else if (key == "bankRate") {
      ReadCell(row, r, kColE, balance_.bankRate);
    } else if (key == "buildingProgressThresholds") {
      ReadFloatList(row, r, balance_.buildingProgressThresholds, false);
    } else if (key == "buildingIncomeRates") {
      ReadFloatList(row, r, balance_.buildingIncomeRates, true);
    } else {
      engine::Log::Warning("Unknown token '" + key + "' at A" + Number(r + 1) + " (" + Number(r) +
                           ",0)");
    }
  }

  /// Reads the block that starts at row `start`; returns the row to go on from.
  int Block(int start) {
    auto block = std::make_shared<balance::BuildingBalance>();
    const int rows = static_cast<int>(table_.size());
    // Declared outside the try so that the handler can still name the row that failed.
    int r = start;
    try {
      for (; r < rows; ++r) {
        const Row& row = table_[r];
        const std::string key = row.empty() ? std::string() : row[kColA];
        // A blank key ends the block, not the next "building" row, which would only rename the
        // block being read.
        if (IsBlank(key)) {
          balance_.buildings.push_back(block);
          return r + 1;
        }
        BlockRow(*block, key, row, r);
      }
    } catch (const BlockFailure& failure) {
      engine::Log::Error("When parsing Building at " + RowPlace(r) + ": " + failure.message +
                         "\n  at Data.BalanceSheet.Block, block from A" + Number(start + 1) +
                         ", row A" + Number(r + 1));
      // The failed block is not added, and the rows after this one are read by Run as top-level
      // rows.
      return r + 1;
    }
    // The table ended without a blank row, and the block still counts.
    balance_.buildings.push_back(block);
    return rows;
  }

  void BlockRow(balance::BuildingBalance& block, const std::string& key, const Row& row, int r) {
    if (key == "building") {
      const std::string* name = CellAt(row, kColB);
      if (!name) throw BlockFailure("the building row has no name in B");
      block.name = *name;
    } else if (key == "moneySoftIncrement") {
      block.moneySoftIncrement = ReadUpgradableValue(row, r, block.moneySoftIncrement);
      block.moneySoftIncrementRow = r;
      if (block.moneySoftIncrement->value.Base == 0)
        engine::Log::Warning("Balance of " + block.name + ": moneySoftIncrement base at E" +
                             Number(r + 1) + " (" + Number(r) +
                             ",4) is 0; its upgrade ratio counts as 1");
    } else if (key == "specialDecorHardPrice") {
      ReadCell(row, r, kColB, block.specialDecorHardPrice);
    } else if (key == "startBonusElementsCount") {
      ReadCell(row, r, kColL, block.startBonusElementsCount);
    } else {
      // Every key not listed above is taken as an element name.
      ElementRow(block, key, row, r);
    }
  }

  void ElementRow(balance::BuildingBalance& block, const std::string& name, const Row& row, int r) {
    Elements* elements = Elements::Instance();
    Element* element = elements ? (*elements)[name] : nullptr;
    if (!element) {
      engine::Log::Warning("When parsing Element at " + RowPlace(r) + ": Unknown element: " + name);
      return;
    }
    auto entry = std::make_shared<balance::ElementBalance>();
    entry->element = element;
    entry->price.Multiplier = 0;
    // The entry is added even when some of its cells fail; those fields keep their defaults.
    ReadProgression(row, r, kColB, entry->price);
    ReadCell(row, r, kColE, entry->profit);
    int32_t steps = 0;
    // The count goes into a local because the entry does not store it. After a failed read the
    // check is skipped, since comparing the 0 would log a second, misleading warning.
    const bool hasSteps = ReadCell(row, r, kColL, steps);
    block.elements.push_back(entry);
    if (hasSteps) CheckSteps(block.name, *element, steps);
  }

  // The building definition decides the steps; the sheet's count only checks it.
  static void CheckSteps(const std::string& building, const Element& element, int32_t steps) {
    Buildings* buildings = Buildings::Instance();
    const Buildings::BuildingInfo* info = buildings ? (*buildings)[building] : nullptr;
    // Without a definition of the building there is nothing to compare with, so the check ends
    // silently.
    if (!info) return;
    const Buildings::BuildingInfo::ElementInfo* defined = (*info)[&element];
    if (!defined) {
      // This only warns: the entry is already in the block and stays there.
      engine::Log::Warning("Balance of " + building + "/" + element.name() +
                           " exists but should not");
      return;
    }
    if (defined->StepsCount() != steps)
      engine::Log::Warning("Balance of " + building + "/" + element.name() + " count: " +
                           Number(steps) + " (should be " + Number(defined->StepsCount()) + ")");
  }

  Balance& balance_;
  const TabSeparatedTable& table_;
};

}  // namespace

void BalanceSheet::Parse(Balance& balance, const TabSeparatedTable& table) {
  Parser(balance, table).Run();
}

}  // namespace Data
