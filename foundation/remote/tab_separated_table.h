// Tab-separated tables: how a remote sheet's text is cut into rows and cells. The cut keeps
// every cell the sheet wrote, empty ones included, so a cell's column is its place in the row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Common {

/// Rows in file order, each row's cells in column order.
using TabSeparatedTable = std::vector<std::vector<std::string>>;

/// Splits on every line feed (a final line feed yields a last, empty row), drops the carriage
/// returns at each line's end and splits the line on every tab. Nothing else is trimmed: a row
/// has one cell more than it has tabs, and a cell keeps its spaces.
TabSeparatedTable ParseTabSeparated(std::string_view text);

}  // namespace Common
