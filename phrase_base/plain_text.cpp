#include "plain_text.h"

#include <algorithm>

namespace sobesednik {

std::vector<std::string> splitPlainText(std::string_view text) {
  std::vector<std::string> lines;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* lineEnd = std::find_if(p, end, [](char c) { return c == '\r' || c == '\n'; });
    lines.emplace_back(p, lineEnd);
    p = lineEnd;
    if (p == end) break;
    // CR LF is one break; a lone CR or a lone LF is one too.
    if (*p++ == '\r' && p < end && *p == '\n') ++p;
  }
  return lines;
}

}  // namespace sobesednik
