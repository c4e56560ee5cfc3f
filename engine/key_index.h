// KeyIndex: the key lines of Words.Dat in the phrase buffer, hashed by key,
// so that the keyword stage and the learning stage find their line without
// reading every line.
//
// It answers exactly as the line-by-line searches of key_search.h do over
// the lines that the list holds when it is asked:
//   keywordLine(PhraseKey)  the first line from line 1 on with replies whose
//                           key the keyword stage finds in PhraseKey
//                           (wordKeyFound: a space at an end of a key stands
//                           for a word boundary);
//   keyLine(key)            the first line from line 1 on whose key is `key`.
// The word of a key that the stage finds (the key without the spaces at its
// ends) is a substring of PhraseKey, so keywordLine hashes the substrings of
// PhraseKey of the lengths that the words of keys have, from the places
// where a word may start (a small filter of the words' first characters),
// runs the match only on the lines whose word equals one of them, and takes
// the line nearest the top. An input with more such substrings than eight times the
// keys (a line read costs about as much as eight probes) is searched line by
// line instead.
//
// An index serves one list for its whole life. It describes the list as of
// one LineList::version(). The learning stage's changes, made through add()
// and remove(), and a line put in place of another through replace(), it
// follows; any other change of the list (a file loaded into
// it, a line added or removed past the index) it notices by the version and
// builds itself again from the list at the next question.
//
// What it keeps: a stamp for every line it has seen, in list order, with a
// Fenwick tree of the live ones that turns stamps into line numbers and back;
// a KeyTable from the tag of each key's word to the first of its lines, whose
// stamps chain on to the next line with that tag (« КОТ», «КОТ » and «КОТ»
// share a chain); the KeyLengths of the words of the keys with replies, and a
// StartFilter of how they start and how long they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fenwick_tree.h"
#include "key_lengths.h"
#include "key_table.h"
#include "line_list.h"
#include "start_filter.h"

namespace sobesednik {

class KeyIndex {
 public:
  // The index of `lines`, which must outlive it. Builds nothing until asked.
  explicit KeyIndex(LineList& lines) : lines_(lines) {}
  KeyIndex(const KeyIndex&) = delete;
  KeyIndex& operator=(const KeyIndex&) = delete;

  // The first line from line 1 on that has replies and whose key the keyword
  // stage finds in `phraseKey` (wordKeyFound); nullopt when there is none. The
  // same line as firstKeywordLine(lines, phraseKey).
  std::optional<std::size_t> keywordLine(std::string_view phraseKey);

  // The first line from line 1 on whose key equals `key`; nullopt when there
  // is none. The same line as firstKeyLine(lines, key).
  std::optional<std::size_t> keyLine(std::string_view key);

  // LineList::add, LineList::remove and LineList::replace on the list,
  // followed by the index. They throw what those throw, with list and index
  // unchanged.
  void add(std::string text);
  void remove(std::size_t i);
  void replace(std::size_t i, std::string text);

  const LineList& lines() const { return lines_; }

  // How often the index was built from the whole list, and how many keyword
  // questions it answered line by line (long inputs, or no memory for the
  // index): for tests and benchmarks.
  std::size_t builds() const { return builds_; }
  std::size_t scans() const { return scans_; }

 private:
  bool describesLines() const { return version_ && *version_ == lines_.version(); }
  bool refresh();
  void build();
  std::uint32_t readKeyLine(std::size_t i);
  void forget();

  std::uint32_t firstKeywordStamp(std::string_view phraseKey) const;
  std::uint32_t firstFound(std::uint32_t head, std::uint32_t best, std::string_view probe,
                           std::string_view phraseKey) const;

  std::size_t lineOf(std::uint32_t stamp) const {
    return static_cast<std::size_t>(live_.prefixSum(stamp));
  }
  std::uint32_t stampOf(std::size_t line) const {
    return static_cast<std::uint32_t>(live_.lowerBound(line + 1));
  }
  void pushStamp(std::uint8_t flags);
  void link(std::uint32_t stamp, std::uint32_t tag);
  void linkInOrder(std::uint32_t stamp, std::uint32_t tag);
  void unlink(std::uint32_t stamp, std::uint32_t tag);

  LineList& lines_;
  std::optional<std::uint64_t> version_;  // the version described; empty: none

  // Every line the index has seen has a stamp, in list order: line i is the
  // live stamp with i live stamps before it. A removed line's stamp stays, dead.
  std::vector<std::uint8_t> flags_;  // per stamp: kLive, kKeyed, kReplies
  std::vector<std::uint32_t> next_;  // per stamp: the next stamp with the same tag
  FenwickTree live_;                 // per stamp: 1 when live
  std::size_t dead_ = 0;             // dead stamps

  KeyTable table_;      // the tag of each key -> its first stamp
  KeyLengths lengths_;  // of the keys of the lines with replies
  StartFilter starts_;  // of the keys of the lines with replies

  std::size_t builds_ = 0;
  std::size_t scans_ = 0;
};

}  // namespace sobesednik
