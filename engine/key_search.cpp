#include "key_search.h"

#include "key_line.h"
#include "keyword_scan.h"

namespace sobesednik {

std::optional<std::size_t> firstKeywordLine(const LineList& words, std::string_view phraseKey) {
  return words.findLine(1, [phraseKey](std::string_view line) {
    const std::size_t delimiter = findKeyDelimiter(line);
    // A line with replies: a key delimiter with something after it.
    if (delimiter == std::string_view::npos || delimiter + 1 == line.size()) return false;
    return wordKeyFound(line.substr(0, delimiter), phraseKey);
  });
}

std::optional<std::size_t> firstKeyLine(const LineList& words, std::string_view key) {
  return words.findLine(1, [key](std::string_view line) { return learningKey(line) == key; });
}

}  // namespace sobesednik
