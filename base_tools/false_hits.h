// False hits: Russian word forms in which a key of Words.Dat is found but
// which are another word, such as «КОТ» in «который» or «ПОКА» in
// «показать».
//
// The forms come as lines «lemma form form ...» (what `aspell -l ru expand`
// prints for the dictionary's words), UTF-8. A key hits a form when the
// keyword stage finds it in the form folded to capitals. A hit is false when
//   - the key's word stands inside a word of the form (a letter before it:
//     «КОТ» in «скот»), or
//   - the key's word stands at the start of a longer word of the form, the
//     form's lemma is not the key's word with an ending of at most kEnding
//     letters, and the key's word is itself a word of the dictionary (a form
//     of some lemma) while the form's lemma is none of those lemmas (nor one
//     of them with «-ся»): «КОТ» (a form of «кот») in «котик» passes by the
//     ending, «котлета» and «который» do not; «ПОДВЕРНУЛ» (a form of «подвернуть») in
//     «подвернули» passes; a key's word that is no word at all («КОШК»,
//     «САМОУБИЙ») is a stem, meant to begin every word it begins.
// A whole-word key that matches a whole word never hits falsely. Keys whose
// word holds anything but letters (two words, punctuation) hit no word form.
//
// Hits allowed on purpose are listed as lines «KEY^lemma» (the key as
// written, its spaces included; the lemma in small letters; UTF-8; blank and
// "# " lines skipped).
#pragma once

#include <cstddef>
#include <istream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sobesednik::base_tools {

// Letters a lemma may have beyond the key's word and still count as its word.
inline constexpr std::size_t kEnding = 3;

struct FalseHit {
  std::size_t key = 0;  // index into the keys given
  std::string form;     // UTF-8, as the dictionary spells it
  std::string lemma;    // UTF-8
};

// The allowed hits: pairs of a key (Windows-1251, as written) and a lemma
// (Windows-1251, folded to capitals). Lines that cannot be read are added to
// `problems`.
std::set<std::pair<std::string, std::string>> readAllowedHits(std::istream& in,
                                                              std::vector<std::string>& problems);

// The false hits of `keys` (Windows-1251, as written) in the forms read from
// `forms`, one per key and lemma (the first form met), allowed ones left out;
// in the order of the keys, then of the forms. One pass over the forms
// through an Aho-Corasick automaton of the keys' words.
std::vector<FalseHit> falseHits(const std::vector<std::string_view>& keys, std::istream& forms,
                                const std::set<std::pair<std::string, std::string>>& allowed,
                                std::size_t* formsRead = nullptr);

}  // namespace sobesednik::base_tools
