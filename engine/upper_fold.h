// The upper-case fold of Windows-1251 text: the 33 lowercase Russian letters
// become capitals, every other byte stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace sobesednik {

// The fold of one byte: 0xE0..0xFF -> the byte less 0x20, 0xB8 -> 0xA8, every
// other byte itself. Folding a folded byte changes nothing.
// Example: upperFold('\xE0') == '\xC0' (а -> А); upperFold('a') == 'a'.
char upperFold(char byte);

// `text` with every byte folded; the length never changes.
// Example: "\xEF\xF0\xE8\xE2\xE5\xF2, hi" (привет, hi) -> "\xCF\xD0\xC8\xC2\xC5\xD2, hi".
std::string upperFold(std::string_view text);

// Folds `text` in place, every byte from the first to the last.
void upperFoldInPlace(std::string& text);

}  // namespace sobesednik
