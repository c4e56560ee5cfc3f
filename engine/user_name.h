// The user's name: keys that learn it, and Name.Dat, which keeps it.
//
// A key that ends with the blank «{имя}» («МЕНЯ ЗОВУТ {имя}», in Words.Dat
// folded to «МЕНЯ ЗОВУТ {ИМЯ}») holds when the input holds the key's text
// followed by a name: a word of letters, with hyphens between them, of at
// most kNameMaxLength characters. That word, its first letter a capital and
// the rest as typed, becomes the user's name. Name.Dat keeps it as its one
// line; a missing or empty file means that no name is known.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base_folder.h"
#include "line_list.h"

namespace sobesednik {

inline constexpr std::size_t kNameMaxLength = 30;

// The text of a key that ends with «{имя}» or «{ИМЯ}», without the blank;
// nullopt for any other key, and for a key that is the blank alone.
// Example: nameKeyText("\xCC\xC5\xCD\xDF {\xC8\xCC\xDF}") == "\xCC\xC5\xCD\xDF "
// («МЕНЯ {ИМЯ}» -> «МЕНЯ »).
std::optional<std::string_view> nameKeyText(std::string_view key);

// The length of the name that starts at `at` in `text`: a word of letters
// (Cyrillic or Latin) and hyphens that begins and ends with a letter, has no
// two hyphens together, is at most kNameMaxLength characters long and is
// followed by neither a digit nor "_"; it must start a word (the character
// before it, if any, is no letter, digit or hyphen). 0 when none starts there.
// Example: nameLengthAt("is Anna-Maria.", 3) == 10; nameLengthAt("is R2", 3) == 0.
std::size_t nameLengthAt(std::string_view text, std::size_t at);

// Whether `text` is a name as a whole (what Name.Dat may hold).
bool isName(std::string_view text);

// `word` as a name: its first letter a capital, the rest as typed.
// Example: asName("\xEA\xEE\xEB\xFF") == "\xCA\xEE\xEB\xFF" (коля -> Коля).
std::string asName(std::string_view word);

// The name that Name.Dat holds, loaded into `list`: its first line when that
// is a name; nullopt when the file is missing or empty or holds no name.
// Throws BaseFileError when the file is there but cannot be read.
std::optional<std::string> knownName(BaseFolder& folder, LineList& list);

// Makes `name` the known name (nullopt: none), saving Name.Dat from `list`
// as one line (no line for none). The caller holds the folder's lock.
// Throws BaseFileError when the file cannot be written.
void keepName(BaseFolder& folder, LineList& list, const std::optional<std::string>& name);

}  // namespace sobesednik
