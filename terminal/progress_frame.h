// The one line that shows a teach's progress in a terminal, laid out for the
// terminal's width:
//
//   [#############.................] 24501/1000000 строк, 122323 строк/с, осталось 8 с
//
// The numbers (text::teachProgress) are shown whole; the bar gives way to
// them: it is kBarWidth characters wide when there is room, narrower when
// there is less, and left out when not even kMinBarWidth characters are left.
#pragma once

#include <cstddef>
#include <string>

#include "teach_job.h"

namespace sobesednik {

inline constexpr std::size_t kBarWidth = 30;
inline constexpr std::size_t kMinBarWidth = 10;

// The frame of `progress` for a terminal `columns` characters wide: at most
// columns - 1 characters (the last column stays free, so that no terminal
// wraps the line), unless the numbers alone are wider, which are then the
// whole frame. UTF-8, without control characters.
std::string progressFrame(std::size_t columns, const TeachJob::Progress& progress);

}  // namespace sobesednik
