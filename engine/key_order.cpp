#include "key_order.h"

#include <string>
#include <unordered_map>

#include "keyword_scan.h"

namespace sobesednik {
namespace {

// Whether the plain key `earlier`, standing at `at` in the word of `later`,
// is surely found by the scan wherever `later` is. The scan passes over an
// occurrence only when an attempt that began before it is still going on at
// the character just before it; an attempt of d characters then ends with
// the d characters before the occurrence, which must be the first d of the
// key. Those inside the word are known; before the word they are unknown,
// except that a word start of `later` puts a non-letter (or the start of the
// phrase) right before it.
bool plainSurelyFound(std::string_view key, const KeyPattern& later, std::size_t at) {
  const std::string_view word = later.word;
  // A prefix of a plain key: the two scans compare the same characters until
  // the shorter key is matched.
  if (at == 0 && !later.wholeWord()) return true;
  for (std::size_t d = 1; d < key.size(); ++d) {
    if (d <= at) {
      if (key.substr(0, d) == word.substr(at - d, d)) return false;
      continue;
    }
    // The attempt began before the word: its last `at` characters are the
    // word's first ones.
    if (key.substr(d - at, at) != word.substr(0, at)) continue;
    if (!later.wordStart) return false;
    if (!isWordLetter(key[d - at - 1])) return false;
  }
  return true;
}

bool foundAt(std::string_view earlier, const KeyPattern& a, const KeyPattern& b, std::size_t at) {
  const std::string_view word = b.word;
  if (!a.wholeWord()) return plainSurelyFound(earlier, b, at);
  const std::size_t after = at + a.word.size();
  const bool startOk = !a.wordStart || (at == 0 ? b.wordStart : !isWordLetter(word[at - 1]));
  const bool endOk = !a.wordEnd || (after == word.size() ? b.wordEnd : !isWordLetter(word[after]));
  return startOk && endOk;
}

}  // namespace

bool keyNeverFound(std::string_view key) {
  return keyPattern(key).word.empty();
}

bool keyAlwaysFoundWith(std::string_view earlier, std::string_view later) {
  if (keyNeverFound(earlier) || keyNeverFound(later)) return false;
  const KeyPattern a = keyPattern(earlier);
  const KeyPattern b = keyPattern(later);
  for (std::size_t at = b.word.find(a.word); at != std::string_view::npos;
       at = b.word.find(a.word, at + 1))
    if (foundAt(earlier, a, b, at)) return true;
  return false;
}

std::optional<std::size_t> keyHiddenBy(const std::vector<std::string_view>& earlier,
                                       std::string_view key) {
  for (std::size_t i = 0; i < earlier.size(); ++i)
    if (keyAlwaysFoundWith(earlier[i], key)) return i;
  return std::nullopt;
}

std::vector<HiddenKey> hiddenKeys(const std::vector<std::string_view>& keys) {
  // The earlier keys by their words: only a piece of a key's word can be the
  // word of a key that hides it.
  std::unordered_map<std::string_view, std::vector<std::size_t>> byWord;
  std::vector<HiddenKey> hidden;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::string_view word = keyPattern(keys[k]).word;
    if (word.empty()) {
      hidden.push_back({k, std::nullopt});
      continue;
    }
    std::optional<std::size_t> by;
    for (std::size_t from = 0; from < word.size(); ++from) {
      for (std::size_t length = 1; from + length <= word.size(); ++length) {
        const auto found = byWord.find(word.substr(from, length));
        if (found == byWord.end()) continue;
        for (std::size_t earlier : found->second) {
          if (by && earlier >= *by) break;
          if (keyAlwaysFoundWith(keys[earlier], keys[k])) by = earlier;
        }
      }
    }
    if (by) hidden.push_back({k, by});
    byWord[word].push_back(k);
  }
  return hidden;
}

}  // namespace sobesednik
