#include "key_search.h"

#include "key_line.h"
#include "keyword_scan.h"

namespace sobesednik {

std::optional<std::size_t> firstKeywordLine(const LineList& words, std::string_view phraseKey) {
  for (std::size_t i = 1; i < words.count(); ++i) {
    const std::string_view line = words.line(i);
    if (!hasReplies(line)) continue;
    if (keywordFound(line.substr(0, findKeyDelimiter(line)), phraseKey)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> firstKeyLine(const LineList& words, std::string_view key) {
  for (std::size_t i = 1; i < words.count(); ++i)
    if (learningKey(words.line(i)) == key) return i;
  return std::nullopt;
}

}  // namespace sobesednik
