#include "random_line.h"

namespace sobesednik {

std::string randomLine(const LineList& buffer, RandomSource& random) {
  return buffer.line(random.below(buffer.count()));
}

}  // namespace sobesednik
