// The root of a POSIX path: "/"; a path is shown as it is.
#include "paths.h"

namespace sobesednik {

std::size_t rootLength(std::string_view path) {
  return !path.empty() && path.front() == '/' ? 1 : 0;
}

std::string shownPath(std::string_view path) {
  return std::string(path);
}

}  // namespace sobesednik
