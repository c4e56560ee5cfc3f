/*
 * Lays out one progress line: the numbers always appear whole, and a bar goes before them only
 * when the row leaves room for one.
 */
#include "progress_frame.h"

#include <algorithm>

#include "text_width.h"
#include "texts.h"

namespace sobesednik {

std::string progressFrame(std::size_t columns, const TeachJob::Progress& progress) {
  const std::string numbers = text::teachProgress(progress.done, progress.total,
                                                  progress.linesPerSecond, progress.secondsLeft);
  // "[" bar "] " numbers, in columns - 1 characters.
  const std::size_t room = columns > 0 ? columns - 1 : 0;
  // The 3 counts the "[", the "]" and the space before the numbers.
  const std::size_t around = textWidth(numbers) + 3;
  if (room < around + kMinBarWidth) return numbers;
  const std::size_t width = std::min(kBarWidth, room - around);
  const std::size_t done = std::min(progress.done, progress.total);
  // For example, done 24501 of total 1000000 at width 30 fills 0 cells, and a total of zero shows
  // a full bar.
  const std::size_t filled = progress.total == 0 ? width : done * width / progress.total;
  std::string frame = "[";
  frame.append(filled, '#');
  frame.append(width - filled, '.');
  frame += "] ";
  frame += numbers;
  return frame;
}

}  // namespace sobesednik
