/*
 * Turns one random draw over a loaded list into the ReplyOrigin of the line drawn.
 */
#include "random_line.h"

namespace sobesednik {

ReplyOrigin drawLine(ReplySource source, std::string_view file, const LineList& buffer,
                     RandomSource& random) {
  ReplyOrigin origin;
  origin.source = source;
  origin.file = file;
  const std::size_t r = random.below(buffer.count());
  // An empty list draws 0, which names no line, so origin.line stays unset.
  if (r < buffer.count()) origin.line = r;
  origin.lineText = buffer.line(r);
  return origin;
}

}  // namespace sobesednik
