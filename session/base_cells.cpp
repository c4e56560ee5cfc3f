/*
 * Turns a browser row into the three UTF-8 cells a front end draws, splitting a key line of
 * Words.Dat at its key delimiter. It also picks the row to choose once the list has been rebuilt.
 */
#include "base_cells.h"

#include <algorithm>
#include <string_view>

#include "cp1251.h"
#include "key_line.h"
#include "texts.h"

namespace sobesednik {

BaseCells baseCells(const BaseBrowser& browser, std::size_t row) {
  const BaseBrowser::Row shown = browser.row(row);
  if (shown.header)
    return {text::baseFileRow(BaseBrowser::files()[shown.file], shown.matches), "", ""};
  const std::size_t delimiter =
      shown.file == 0 ? findKeyDelimiter(shown.text) : std::string_view::npos;
  if (delimiter == std::string_view::npos)
    return {std::to_string(shown.line + 1), "", cp1251ToUtf8(shown.text)};
  return {std::to_string(shown.line + 1), cp1251ToUtf8(shown.text.substr(0, delimiter)),
          cp1251ToUtf8(shown.text.substr(delimiter + 1))};
}

std::optional<std::size_t> rowAfterChange(const BaseBrowser& browser,
                                          std::optional<std::size_t> chosen) {
  const std::size_t rows = browser.rowCount();
  if (!chosen || rows == 0) return std::nullopt;
  // The row is clamped to the last one: for example, row 9 with 6 rows left becomes row 5. From a
  // header row it moves on to the next row, unless the header is the last row.
  std::size_t again = std::min(*chosen, rows - 1);
  if (browser.row(again).header && again + 1 < rows) ++again;
  return again;
}

}  // namespace sobesednik
