#include "keyword_scan.h"

#include <cstring>

namespace sobesednik {

bool keywordFound(std::string_view key, std::string_view input) {
  if (key.empty() || key.size() > input.size()) return false;
  const char* p = input.data();
  const char* const end = p + input.size();
  while (p < end) {
    // With the match count at 0, only the key's first character can start an
    // attempt.
    p = static_cast<const char*>(std::memchr(p, key[0], static_cast<std::size_t>(end - p)));
    if (p == nullptr) return false;
    std::size_t matched = 1;
    ++p;
    while (matched < key.size() && p < end && *p == key[matched]) {
      ++matched;
      ++p;
    }
    if (matched == key.size()) return true;
    if (p == end) return false;
    ++p;  // the character that broke the attempt is not tried as a new start
  }
  return false;
}

}  // namespace sobesednik
