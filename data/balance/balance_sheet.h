// BalanceSheet: reads the balance sheet into a Balance. Rows 0 and 1 are headings; from row 2
// on, cell A is the key. A cell that is missing or does not parse keeps the target's previous
// value and is logged with its place; unknown keys and element names are logged and skipped.
// Values that are not finite never parse, so no NaN or infinity reaches the economy.
#pragma once

#include "foundation/remote/tab_separated_table.h"

namespace Data {

class Balance;

class BalanceSheet {
 public:
  BalanceSheet() = delete;

  /// Empties the building blocks and overwrites every value whose row the sheet has.
  static void Parse(Balance& balance, const Common::TabSeparatedTable& table);
};

}  // namespace Data
