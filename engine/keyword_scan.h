// The keyword scan: whether a key occurs in the match form of the input.
//
// It is a single left-to-right pass, not a substring search: when a partial
// match breaks off, the next attempt starts with the key's first character at
// the input character after the one where it broke, so an occurrence that
// begins inside the failed attempt, or at the failing character, is not seen.
#pragma once

#include <string_view>

namespace sobesednik {

// True when the scan finds `key` in `input`, comparing bytes exactly. An empty
// key is never found; a key longer than the input never is.
// Examples: keywordFound("\xC0\xC1", "\xC2\xC0\xC1") (АБ in ВАБ) is true;
//           keywordFound("\xC0\xC1", "\xC0\xC0\xC1") (АБ in ААБ) is false.
bool keywordFound(std::string_view key, std::string_view input);

}  // namespace sobesednik
