// The line list: an ordered list of lines of Windows-1251 bytes, numbered from
// 0, through which every Base file is read and written (BaseFolder::load and
// BaseFolder::save). Lines are kept whole whatever their length; no line holds
// a CR or an LF, so that every line reads back as saved.
//
// Removing a line from the middle of a list of a million lines costs no more
// than a few steps: the line's place is marked free and found again through a
// tree of counts, and the free places are dropped once they are many.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fenwick_tree.h"
#include "file_identity.h"

namespace sobesednik {

// The file whose bytes a list holds, unchanged since it was loaded or saved.
struct ListSource {
  std::string path;
  FileIdentity identity;
  bool saved = false;  // the list was saved as this file, so it is the file whenever recent
};

class LineList {
 public:
  LineList() = default;
  explicit LineList(std::vector<std::string> lines);

  // Number of lines.
  std::size_t count() const { return count_; }

  // Line i without a line break; the empty text for i at or beyond count().
  const std::string& line(std::size_t i) const;

  // Calls `visit` with each line from line `first` on, in order, as a
  // std::string_view, until it returns true; gives the number of that line,
  // or nullopt when it never did. Reads the lines one after another, without
  // looking up each line's place as line() does.
  template <class Visit>
  std::optional<std::size_t> findLine(std::size_t first, Visit&& visit) const {
    if (first >= count_) return std::nullopt;
    std::size_t i = first;
    for (std::size_t slot = slotOf(first); slot < slots_.size(); ++slot) {
      if (freeSlots_ != 0 && free_[slot]) continue;
      if (visit(std::string_view(slots_[slot]))) return i;
      ++i;
    }
    return std::nullopt;
  }

  // Appends `text` as the new last line. Throws std::invalid_argument when
  // `text` holds a CR or an LF: no file could give such a line back.
  void add(std::string text);

  // Removes line i; the lines after it move up by one. An index at or beyond
  // count() removes nothing. Takes O(log n) time.
  void remove(std::size_t i);

  // Puts `text` in place of line i; the other lines keep their places. An
  // index at or beyond count() changes nothing. Throws std::invalid_argument
  // when `text` holds a CR or an LF, with the list unchanged.
  void replace(std::size_t i, std::string text);

  // Removes every line.
  void clear();

  // Whether one of the lines from line `first` on equals `text` (same bytes).
  // The first call after the lines were replaced reads them one by one; a
  // second one builds a hash of every line, which later adds and removes keep
  // up to date, so that from then on a call takes about constant time.
  bool holds(std::string_view text, std::size_t first = 0) const;

  // Every line, in order. Invalidates references that line() gave.
  const std::vector<std::string>& lines() const;

  // A number that changes with every change of the lines (add, remove,
  // clear, assign), so that what is derived from them can tell it is stale.
  // No two states of any lists of the process share a version; a list moved
  // from keeps its version with its lines.
  std::uint64_t version() const { return version_; }

  // Replaces every line, as a load does; `source` is the file they are.
  // The lines come from a decoded file and hold no CR or LF.
  void assign(std::vector<std::string> lines, std::optional<ListSource> source);

  // The file that the lines are, as loaded or saved and unchanged since;
  // empty after any change.
  const std::optional<ListSource>& source() const { return source_; }
  void setSource(std::optional<ListSource> source) { source_ = std::move(source); }

 private:
  // The place of line i among the slots.
  std::size_t slotOf(std::size_t i) const;
  // Drops the free slots; afterwards slot i holds line i.
  void compact() const;
  // The number of the line in `slot`.
  std::size_t lineOfSlot(std::size_t slot) const;
  void dropHash() const {
    hashed_ = false;
    askedOnce_ = false;
    hash_.clear();
  }

  mutable std::vector<std::string> slots_;  // the lines, and free places among them
  mutable std::vector<bool> free_;          // which slots are free; empty when none is
  mutable FenwickTree used_;                // 1 for a used slot, 0 for a free one
  mutable std::size_t freeSlots_ = 0;
  mutable bool hashed_ = false;
  mutable bool askedOnce_ = false;  // holds() was called since the lines were replaced
  mutable std::unordered_multimap<std::size_t, std::size_t> hash_;  // hash of a line -> its slot
  std::size_t count_ = 0;
  std::optional<ListSource> source_;
  std::uint64_t version_ = 0;
};

}  // namespace sobesednik
