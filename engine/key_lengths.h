// KeyLengths: how many of the key index's lines with replies have keys of
// each length, and those lengths in ascending order: the lengths of the
// substrings of an input that the index looks up.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

namespace sobesednik {

class KeyLengths {
 public:
  // One line more whose key has `length` characters. Throws std::bad_alloc;
  // the counts are then not to be trusted until clear().
  void add(std::size_t length) {
    if (length < shortCounts_.size() && shortCounts_[length] != 0) {
      ++shortCounts_[length];
      ++lines_;
      return;
    }
    addLength(length);
  }

  // One line fewer whose key has `length` characters; such a line must have
  // been added.
  void remove(std::size_t length);

  // Every length that some line's key has, ascending, each once.
  const std::vector<std::size_t>& lengths() const { return lengths_; }

  // The lines counted.
  std::size_t lines() const { return lines_; }

  // The substrings of a text of `textLength` characters whose lengths are
  // among lengths(), counted only until they are more than `limit`.
  // Example: lengths {1, 3}, textLength 4: 4 + 2 == 6 (or more than `limit`).
  std::size_t substringsOf(std::size_t textLength, std::size_t limit) const;

  // Forgets every line and gives back the memory.
  void clear();

 private:
  // Lengths below kShort are counted in an array, the rest in a map.
  static constexpr std::size_t kShort = 256;

  // add() for a length not counted yet, or not below kShort.
  void addLength(std::size_t length);

  std::vector<std::size_t> shortCounts_;  // lines per length below kShort; empty until one
  std::map<std::size_t, std::size_t> longCounts_;
  std::vector<std::size_t> lengths_;
  std::size_t lines_ = 0;
};

}  // namespace sobesednik
