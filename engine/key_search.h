// The two searches of the key lines of Words.Dat, line by line from line 1:
// the keyword stage's (a key that the keyword scan finds in the input) and
// the learning stage's (a key equal to a given text). KeyIndex answers the
// same questions without reading every line; these are its reference and its
// fallback.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "line_list.h"

namespace sobesednik {

// The first line from line 1 on that has replies and whose key the keyword
// stage finds in `phraseKey` (wordKeyFound); nullopt when there is none.
// Example: over {"H", "АБ^Нет.;", "Б^Да.;"}, firstKeywordLine(words, "ААБ") == 2.
std::optional<std::size_t> firstKeywordLine(const LineList& words, std::string_view phraseKey);

// The first line from line 1 on whose key equals `key`, with or without
// replies; nullopt when there is none. A line without a key delimiter has no key.
// Example: over {"H", "ДА^", "ДА^Ага;"}, firstKeyLine(words, "ДА") == 1.
std::optional<std::size_t> firstKeyLine(const LineList& words, std::string_view key);

}  // namespace sobesednik
