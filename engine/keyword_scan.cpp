#include "keyword_scan.h"

#include <array>
#include <cstring>

namespace sobesednik {
namespace {

constexpr std::array<bool, 256> letterTable() {
  std::array<bool, 256> letters{};
  for (int c = 'A'; c <= 'Z'; ++c) letters[static_cast<std::size_t>(c)] = true;
  for (int c = 'a'; c <= 'z'; ++c) letters[static_cast<std::size_t>(c)] = true;
  for (int c = 0xC0; c <= 0xFF; ++c) letters[static_cast<std::size_t>(c)] = true;
  // The Cyrillic letters of 0x80 to 0xBF: Ђ Ѓ ѓ Љ Њ Ќ Ћ Џ ђ љ њ ќ ћ џ Ў ў Ј Ґ Ё
  // Є Ї І і ґ ё є ј Ѕ ѕ ї.
  for (int c :
       {0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA1,
        0xA2, 0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2, 0xB3, 0xB4, 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF})
    letters[static_cast<std::size_t>(c)] = true;
  return letters;
}

constexpr std::array<bool, 256> kLetters = letterTable();

}  // namespace

std::size_t keywordFoundAt(std::string_view key, std::string_view input) {
  if (key.empty() || key.size() > input.size()) return std::string_view::npos;
  const char* const begin = input.data();
  const char* p = begin;
  const char* const end = p + input.size();
  while (p < end) {
    // With the match count at 0, only the key's first character can start an
    // attempt.
    p = static_cast<const char*>(std::memchr(p, key[0], static_cast<std::size_t>(end - p)));
    if (p == nullptr) return std::string_view::npos;
    std::size_t matched = 1;
    ++p;
    while (matched < key.size() && p < end && *p == key[matched]) {
      ++matched;
      ++p;
    }
    if (matched == key.size()) return static_cast<std::size_t>(p - begin) - key.size();
    if (p == end) return std::string_view::npos;
    ++p;  // the character that broke the attempt is not tried as a new start
  }
  return std::string_view::npos;
}

bool keywordFound(std::string_view key, std::string_view input) {
  return keywordFoundAt(key, input) != std::string_view::npos;
}

bool isWordLetter(char c) {
  return kLetters[static_cast<unsigned char>(c)];
}

KeyPattern keyPattern(std::string_view key) {
  KeyPattern pattern;
  const std::size_t first = key.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    pattern.wordStart = pattern.wordEnd = !key.empty();
    return pattern;  // no word
  }
  const std::size_t last = key.find_last_not_of(' ');
  pattern.word = key.substr(first, last + 1 - first);
  pattern.wordStart = first > 0;
  pattern.wordEnd = last + 1 < key.size();
  return pattern;
}

std::size_t wordKeyFoundAt(std::string_view key, std::string_view input) {
  const KeyPattern pattern = keyPattern(key);
  if (!pattern.wholeWord()) return keywordFoundAt(key, input);
  const std::string_view word = pattern.word;
  if (word.empty()) return std::string_view::npos;
  for (std::size_t at = input.find(word); at != std::string_view::npos;
       at = input.find(word, at + 1)) {
    const std::size_t after = at + word.size();
    if (pattern.wordStart && at > 0 && isWordLetter(input[at - 1])) continue;
    if (pattern.wordEnd && after < input.size() && isWordLetter(input[after])) continue;
    return at;
  }
  return std::string_view::npos;
}

}  // namespace sobesednik
