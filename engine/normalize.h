// Phrase normalization: the form of the user's input that is shown in the
// transcript and stored as a reply.
#pragma once

#include <string>
#include <string_view>

namespace sobesednik {

// `Phrase` made from the raw input: a lowercase Russian first character is
// capitalized (nothing after it changes), then the end punctuation is
// completed: a final "," becomes ".", a final "!", "?" or "." stays, any other
// last character gets "." after it. An empty input gives the empty text.
// Example: "\xEF\xF0\xE8\xE2\xE5\xF2," (привет,) -> "\xCF\xF0\xE8\xE2\xE5\xF2." (Привет.).
std::string normalizePhrase(std::string_view raw);

}  // namespace sobesednik
