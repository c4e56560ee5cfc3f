// The roots of a Windows path: a drive ("C:/"), a server ("//server"), and
// "/", the root of the current drive, which the in-memory file tree of the
// tests uses as well. A path is shown with the system's "\\".
#include "paths.h"

namespace sobesednik {
namespace {

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::size_t rootLength(std::string_view path) {
  if (path.size() >= 3 && isLetter(path[0]) && path[1] == ':' && isSeparator(path[2])) return 3;
  if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) return 2;
  return !path.empty() && isSeparator(path.front()) ? 1 : 0;
}

std::string shownPath(std::string_view path) {
  std::string shown(path);
  for (char& c : shown)
    if (c == '/') c = '\\';
  return shown;
}

}  // namespace sobesednik
