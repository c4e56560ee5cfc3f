// The keyword scan: whether a key occurs in the match form of the input.
//
// It is a single left-to-right pass, not a substring search: when a partial
// match breaks off, the next attempt starts with the key's first character at
// the input character after the one where it broke, so an occurrence that
// begins inside the failed attempt, or at the failing character, is not seen.
//
// A key of Words.Dat may also be a whole-word key: a space at either end of it
// stands for a word boundary, which is the start or the end of the input or
// any character that is not a letter (Cyrillic or Latin). « КОТ» is found in
// «КОТ УМЕР» and «УМЕР, КОТ», not in «СКОТ»; «КОТ » not in «КОТОРЫЙ». Its
// word (the key without the spaces at its ends) is looked for at every place
// of the input, with no quirk of the scan. A key of spaces alone has no word
// and is never found. The rude words are matched by the plain scan alone.
#pragma once

#include <cstddef>
#include <string_view>

namespace sobesednik {

// True when the scan finds `key` in `input`, comparing bytes exactly. An empty
// key is never found; a key longer than the input never is.
// Examples: keywordFound("\xC0\xC1", "\xC2\xC0\xC1") (АБ in ВАБ) is true;
//           keywordFound("\xC0\xC1", "\xC0\xC0\xC1") (АБ in ААБ) is false.
bool keywordFound(std::string_view key, std::string_view input);

// Where the scan finds `key` in `input`: the index of the occurrence at which
// its count reached the key's length; npos when it finds none.
std::size_t keywordFoundAt(std::string_view key, std::string_view input);

// True for a Windows-1251 byte that is a letter: a to z, A to Z, and every
// Cyrillic letter of the code page (0xC0 to 0xFF, Ё, ё and the others of
// 0x80 to 0xBF). Digits, punctuation and spaces are not letters.
bool isWordLetter(char c);

// A key of Words.Dat as the keyword stage matches it: `word` is the key
// without the spaces at its ends (a view into `key`); `wordStart` / `wordEnd` tell whether it
// had any at the start / the end. For a key without such spaces, `word` is
// the key and both are false.
// Example: keyPattern(" КОТ") == {"КОТ", true, false}.
struct KeyPattern {
  std::string_view word;
  bool wordStart = false;
  bool wordEnd = false;
  bool wholeWord() const { return wordStart || wordEnd; }
};
KeyPattern keyPattern(std::string_view key);

// Where the keyword stage finds the key of Words.Dat `key` in `input`: for a
// key without a space at an end, keywordFoundAt; for a whole-word key, the
// first place where its word stands with a word boundary on each side that
// has a space; npos when it is not found (a key of spaces alone never is).
// Examples: wordKeyFoundAt(" КОТ ", "КОТ!") == 0; wordKeyFoundAt(" КОТ", "СКОТ")
// == npos.
std::size_t wordKeyFoundAt(std::string_view key, std::string_view input);

// wordKeyFoundAt(key, input) != npos.
inline bool wordKeyFound(std::string_view key, std::string_view input) {
  return wordKeyFoundAt(key, input) != std::string_view::npos;
}

}  // namespace sobesednik
