#include "plain_text.h"

#include <algorithm>
#include <cstring>

namespace sobesednik {
namespace {

// The first `c` from `from` on, or `end`.
const char* findByte(const char* from, const char* end, char c) {
  const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
  return found != nullptr ? static_cast<const char*>(found) : end;
}

}  // namespace

std::vector<std::string> splitPlainText(std::string_view text) {
  std::vector<std::string> lines;
  const char* p = text.data();
  const char* const end = p + text.size();
  // The next CR and the next LF are each looked for once, so that a text of
  // lone CRs, or of lone LFs, is read in one pass.
  const char* nextCr = findByte(p, end, '\r');
  const char* nextLf = findByte(p, end, '\n');
  while (p < end) {
    if (nextCr < p) nextCr = findByte(p, end, '\r');
    if (nextLf < p) nextLf = findByte(p, end, '\n');
    const char* lineEnd = std::min(nextCr, nextLf);
    lines.emplace_back(p, lineEnd);
    p = lineEnd;
    if (p == end) break;
    // CR LF is one break; a lone CR or a lone LF is one too.
    if (*p++ == '\r' && p < end && *p == '\n') ++p;
  }
  return lines;
}

}  // namespace sobesednik
