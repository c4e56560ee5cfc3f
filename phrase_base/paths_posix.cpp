// The root of a POSIX path: "/".
#include "paths.h"

namespace sobesednik {

std::size_t rootLength(std::string_view path) {
  return !path.empty() && path.front() == '/' ? 1 : 0;
}

}  // namespace sobesednik
