// What the phrase-base window shows of a row of a BaseBrowser, and which row
// it chooses after a change, the same in every front end: only the drawing
// is left to them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base_browser.h"

namespace sobesednik {

// The three cells of a row (UTF-8). A header row: the file and how many of
// its lines are shown in `line` (text::baseFileRow), the others empty. A
// line: its number counted from 1; for a key line of Words.Dat its key and
// what follows the key delimiter, for any other line no key and the line.
struct BaseCells {
  std::string line;
  std::string key;
  std::string text;
};
// The cells of row `row` (< browser.rowCount()).
BaseCells baseCells(const BaseBrowser& browser, std::size_t row);

// The row to choose once a change on row `chosen` has been made and the rows
// listed again: the same, or the last one when fewer are left, moved on from
// a header row to the line after it. nullopt when nothing was chosen
// (`chosen` empty) or no row is left.
std::optional<std::size_t> rowAfterChange(const BaseBrowser& browser,
                                          std::optional<std::size_t> chosen);

}  // namespace sobesednik
