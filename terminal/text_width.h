// The width of UTF-8 text in a terminal, for lines that must line up or fit.
#pragma once

#include <cstddef>
#include <string_view>

namespace sobesednik {

// The number of characters in the UTF-8 text `utf8`: its bytes that do not
// continue a character. Each counts one column, as every letter of the
// program's texts (Latin, Cyrillic, punctuation) does; "строк" is 5.
std::size_t textWidth(std::string_view utf8);

}  // namespace sobesednik
