// Key order: the keyword stage answers with the first key line, in file
// order, whose key it finds in the phrase, so a key can never answer when an
// earlier key is found in every phrase in which it is found (« КОТ» before
// « КОТ УМЕР»; «ЛЮБЛЮ» before «НЕ ЛЮБЛЮ»). These checks tell such keys, for
// the test of the starter base and for the phrase-base window's warning.
//
// They are sure, not exhaustive: a key is told hidden only when the earlier
// key's text stands inside its own so that the keyword stage must find the
// earlier one too (whole-word boundaries respected: «КОТ » does not hide
// «КОТОВ»). A plain key inside another one where the scan's restart rule could
// pass over it («АБ» in «ААБ») is not told.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace sobesednik {

// True when the keyword stage (wordKeyFound) finds `earlier` in every phrase
// in which it finds `later`, as far as the texts of the two keys show it.
// Examples: keyAlwaysFoundWith(" КОТ", " КОТ УМЕР") is true;
//           keyAlwaysFoundWith("КОТ ", "КОТОВ") is false.
bool keyAlwaysFoundWith(std::string_view earlier, std::string_view later);

// True for a key the keyword stage never finds: one of spaces alone (or empty).
bool keyNeverFound(std::string_view key);

// Of `earlier` (keys in file order), the index of the first that is always
// found where `key` is; nullopt when none is.
std::optional<std::size_t> keyHiddenBy(const std::vector<std::string_view>& earlier,
                                       std::string_view key);

// A key that can never answer: its index among the keys, and the index of the
// first earlier key found wherever it is (nullopt: it is never found at all).
struct HiddenKey {
  std::size_t key = 0;
  std::optional<std::size_t> by;
};

// Every key of `keys` (in file order) that can never answer. Looks up the
// pieces of each key among the earlier ones, so that a base of thousands of
// keys takes a moment.
std::vector<HiddenKey> hiddenKeys(const std::vector<std::string_view>& keys);

}  // namespace sobesednik
