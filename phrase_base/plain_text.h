// Plain-text form of a Base file: lines separated by CR LF, a lone CR or a
// lone LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sobesednik {

// Splits `text` into its lines. A line break at the very end ends the last
// line and starts no further one; an empty text has no lines. Every other byte,
// NUL included, is kept as it is.
// Example: "a\r\nb\rc\n\n" -> {"a", "b", "c", ""}.
std::vector<std::string> splitPlainText(std::string_view text);

}  // namespace sobesednik
