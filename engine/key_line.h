// Reading a key line of Words.Dat: «KEY^reply;reply;...». The key ends at the
// first "^" after its first character, so a "^" in first place belongs to it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sobesednik {

// Index (from 0) of the key delimiter: the first "^" at index 1 or later;
// npos when the line has none there (an empty line included).
// Example: findKeyDelimiter("^A^B;") == 2.
std::size_t findKeyDelimiter(std::string_view line);

// True when the line has a key delimiter with something after it; the keyword
// stage looks only at such lines.
bool hasReplies(std::string_view line);

// The key that the learning stage compares: the text before the key
// delimiter; nullopt for a line without one, which has no key and so never
// matches.
// Examples: learningKey("DA^Aga;") == "DA"; learningKey("DA") == nullopt.
std::optional<std::string_view> learningKey(std::string_view line);

// The reply for draw `r` (from 1) of a key line whose delimiter is at
// `delimiter`. It starts right after the delimiter for r = 1, and right after
// the (r - 1)-th ";" of the whole line, key included, for r >= 2; it ends
// before the next ";" after its first character, or at the end of the line.
// `r` must not exceed the line's count of ";" (1 is always allowed).
// Example: replyAt("A;B^C;", 3, 1) == "C"; replyAt("A;B^C;", 3, 2) == "B^C".
std::string_view replyAt(std::string_view line, std::size_t delimiter, std::size_t r);

// The replies of a key line whose delimiter is at `delimiter`, for a person
// who looks after them: the pieces of the text after the delimiter between
// ";", the last one empty when the line ends with ";".
// Example: splitReplies("K^a;b;", 1) == {"a", "b", ""}.
std::vector<std::string_view> splitReplies(std::string_view line, std::size_t delimiter);

// The key line made of the key and delimiter of `line` and `replies` joined
// by ";" (the inverse of splitReplies).
// Example: joinReplies("K^a;b;", 1, {"b", ""}) == "K^b;".
std::string joinReplies(std::string_view line, std::size_t delimiter,
                        const std::vector<std::string_view>& replies);

}  // namespace sobesednik
