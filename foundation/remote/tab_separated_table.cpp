/*
 * Cuts the text in one pass, with an outer loop over line feeds and an inner one over tabs,
 * copying each cell so that the table outlives the text.
 */
#include "foundation/remote/tab_separated_table.h"

namespace Common {

TabSeparatedTable ParseTabSeparated(std::string_view text) {
  TabSeparatedTable table;
  size_t lineStart = 0;
  while (true) {
    const size_t lineEnd = text.find('\n', lineStart);
    std::string_view line =
        text.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                 : lineEnd - lineStart);
    while (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    std::vector<std::string>& row = table.emplace_back();
    size_t cellStart = 0;
    while (true) {
      const size_t tab = line.find('\t', cellStart);
      if (tab == std::string_view::npos) {
        row.emplace_back(line.substr(cellStart));
        break;
      }
      row.emplace_back(line.substr(cellStart, tab - cellStart));
      cellStart = tab + 1;
    }
    // Tested after the row is stored, so what follows the last line feed is kept: "a\t\tb\r\n"
    // gives "a", "", "b" and then a row of one empty cell.
    if (lineEnd == std::string_view::npos) break;
    lineStart = lineEnd + 1;
  }
  return table;
}

}  // namespace Common
