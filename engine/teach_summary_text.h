// The summary of a teach as people read it: lines of UTF-8 text, shown by
// the terminal on standard error and by the window in a message box.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "teach.h"

namespace sobesednik {

// Lines taken and refused, replies by stage, lines filed, keys learned,
// replies attached, the count of learned phrases and the time taken.
std::vector<std::string> teachSummaryLines(const TeachSummary& summary, std::size_t refused,
                                           double seconds);

// The text of a line that was skipped because it cannot be typed.
std::string refusedLineText(const RefusedLine& line);

}  // namespace sobesednik
