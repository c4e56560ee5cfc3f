// KeyIndex: the key lines of Words.Dat in the phrase buffer, hashed by key,
// so that the keyword stage and the learning stage find their line without
// reading every line.
//
// It answers exactly as the line-by-line searches of key_search.h do over
// the lines that the list holds when it is asked:
//   keywordLine(PhraseKey)  the first line from line 1 on with replies whose
//                           key the keyword scan finds in PhraseKey;
//   keyLine(key)            the first line from line 1 on whose key is `key`.
// A key that the scan finds is a substring of PhraseKey, so keywordLine hashes
// the substrings of PhraseKey of the lengths that keys have, from the places
// where a key may start (a small filter of the keys' first characters), runs
// the scan only on the lines whose key equals one of them, and takes the line
// nearest the top. An input with more such substrings than there are keys is
// searched line by line instead.
//
// An index serves one list for its whole life. It describes the list as of
// one LineList::version(). The learning stage's changes, made through add()
// and remove(), it follows; any other change (a load of another file, or of
// the same file changed by another program) it notices by the version and
// builds itself again from the list at the next question, unless the list
// holds again the very file it described (the same ListSource).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line_list.h"

namespace sobesednik {

class KeyIndex {
 public:
  // The index of `lines`, which must outlive it. Builds nothing until asked.
  explicit KeyIndex(LineList& lines) : lines_(lines) {}
  KeyIndex(const KeyIndex&) = delete;
  KeyIndex& operator=(const KeyIndex&) = delete;

  // The first line from line 1 on that has replies and whose key the keyword
  // scan finds in `phraseKey`; nullopt when there is none. The same line as
  // firstKeywordLine(lines, phraseKey).
  std::optional<std::size_t> keywordLine(std::string_view phraseKey);

  // The first line from line 1 on whose key equals `key`; nullopt when there
  // is none. The same line as firstKeyLine(lines, key).
  std::optional<std::size_t> keyLine(std::string_view key);

  // LineList::add and LineList::remove on the list, followed by the index.
  // They throw what those throw, with list and index unchanged.
  void add(std::string text);
  void remove(std::size_t i);

  const LineList& lines() const { return lines_; }

  // How often the index was built from the whole list, and how many keyword
  // questions it answered line by line (long inputs, or no memory for the
  // index): for tests and benchmarks.
  std::size_t builds() const { return builds_; }
  std::size_t scans() const { return scans_; }

 private:
  // A position in the table: the key hash's tag and the first of the lines
  // (by stamp) whose key has that tag; kNone in `head` marks a free slot.
  struct Slot {
    std::uint32_t tag;
    std::uint32_t head;
  };

  bool describesLines() const { return version_ && *version_ == lines_.version(); }
  bool refresh();
  void build();
  void forget();

  std::size_t stampOf(std::size_t line) const;
  std::size_t lineOf(std::uint32_t stamp) const;
  void pushStamp(std::uint8_t flags);

  Slot* findSlot(std::uint32_t tag);
  std::uint32_t firstFound(std::uint32_t head, std::uint32_t best, std::string_view probe,
                           std::string_view phraseKey) const;
  void insertSlot(std::uint32_t tag, std::uint32_t head);
  void eraseSlot(Slot* slot);
  void link(std::uint32_t stamp, std::uint32_t tag);
  void unlink(std::uint32_t stamp, std::uint32_t tag);
  void countLength(std::size_t length, int change);
  void noteStart(std::string_view key);
  bool mayStartKey(std::string_view text) const;
  std::size_t probesFor(std::size_t inputLength) const;

  LineList& lines_;
  std::optional<std::uint64_t> version_;  // the version described; empty: none
  std::optional<ListSource> source_;      // the file those lines are, when known

  // Every line the index has seen has a stamp, in list order: line i is the
  // live stamp with i live stamps before it. A removed line's stamp stays, dead.
  std::vector<std::uint8_t> flags_;  // per stamp: kLive, kKeyed, kReplies
  std::vector<std::uint32_t> next_;  // per stamp: the next stamp with the same tag
  std::vector<std::uint32_t> live_;  // Fenwick tree of the live stamps
  std::size_t dead_ = 0;             // dead stamps

  std::vector<Slot> slots_;  // open addressing, linear probing
  std::size_t used_ = 0;     // slots in use

  std::map<std::size_t, std::size_t> lengthCounts_;  // lines with replies, per key length
  std::vector<std::size_t> lengths_;                 // the key lengths of those lines, ascending
  std::size_t replyLines_ = 0;                       // lines with replies
  // The first kStart characters of the keys of those lines, hashed to one bit
  // each: a clear bit tells that no such key starts with characters of that
  // hash. Small enough to stay in the cache; bits are set, never cleared,
  // until the index is built again.
  std::vector<std::uint64_t> starts_;

  std::size_t builds_ = 0;
  std::size_t scans_ = 0;
};

}  // namespace sobesednik
