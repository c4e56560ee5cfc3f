// The fold of a search for a person: letters compared without regard to
// case, Russian and Latin alike, and Ё taken for Е. The keyword stage folds
// only Russian letters (upper_fold.h); this fold is for finding text.
#pragma once

#include <string>
#include <string_view>

namespace sobesednik {

// The fold of one Windows-1251 byte: upperFold, then a..z -> A..Z and
// Ё -> Е (ё too); every other byte itself. Folding a folded byte changes
// nothing, and the length of a text never changes.
// Example: searchFold('\xB8') == '\xC5' (ё -> Е); searchFold('h') == 'H'.
char searchFold(char byte);

// `text` with every byte folded.
// Example: "Hello, \xB8\xE6\xE8\xEA" (Hello, ёжик) -> "HELLO, \xC5\xC6\xC8\xCA" (HELLO, ЕЖИК).
std::string searchFold(std::string_view text);
void searchFoldInPlace(std::string& text);

// Whether the form in which the transcript shows the stored input whose
// searchFold is `folded` (normalizePhrase: the end punctuation completed)
// holds the folded `probe` where `folded` may not: at its end, through the
// "." that the shown form ends with. With `folded` itself, this covers every
// place of the shown form.
// Example: shownEndHolds("\xD1\xC8\xCD\xC8\xC9", "\xC8\xC9.") (СИНИЙ, ИЙ.) is true.
bool shownEndHolds(std::string_view folded, std::string_view probe);

}  // namespace sobesednik
