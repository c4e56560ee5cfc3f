// The text of a teach: the lines of a UTF-8 file that a person could have
// typed, and those that were skipped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "teach.h"

namespace sobesednik {

// A line that could not be typed: not UTF-8, or it holds a character that
// Windows-1251 lacks (the first such character, UTF-8).
struct RefusedLine {
  std::size_t number;
  bool notUtf8;
  std::string character;
};

struct TeachText {
  std::vector<TeachLine> lines;  // numbered from 1 as in the file, Windows-1251
  std::vector<RefusedLine> refused;
};

// The lines of the UTF-8 text `bytes`, split where a Base file's plain text
// is split (CR LF, LF, a lone CR); a byte order mark at the start is no text,
// and empty lines are left out. Never throws but std::bad_alloc.
// Example: readTeachText("\xEF\xBB\xBFпривет\r\n\r\nпока") gives lines 1 and 3.
TeachText readTeachText(std::string_view bytes);

// The text that tells a person that `line` was skipped.
std::string refusedLineText(const RefusedLine& line);

// The summary box names at most this many skipped lines.
inline constexpr std::size_t kRefusedLinesShown = 5;

// The message of the box that ends a saved teach: the lines of
// text::teachSummary for `summary` and `seconds`, then the first
// kRefusedLinesShown of `refused`, one a line (UTF-8, "\n" between lines).
std::string teachSummaryMessage(const TeachSummary& summary,
                                const std::vector<RefusedLine>& refused, double seconds);

}  // namespace sobesednik
