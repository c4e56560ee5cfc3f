/*
 * Counts how many lines have keys of each length (an array for lengths below kShort, a map for the
 * rest) and keeps the distinct lengths sorted in lengths_. A length enters that list when its
 * count rises from 0 and leaves it when its count falls back to 0.
 */
#include "key_lengths.h"

#include <algorithm>

namespace sobesednik {

void KeyLengths::addLength(std::size_t length) {
  std::size_t* count = nullptr;
  if (length < kShort) {
    if (shortCounts_.empty()) shortCounts_.assign(kShort, 0);
    count = &shortCounts_[length];
  } else {
    count = &longCounts_[length];
  }
  // Only the first line of a length inserts it, so lengths_ holds each length once and in order.
  if (*count == 0)
    lengths_.insert(std::lower_bound(lengths_.begin(), lengths_.end(), length), length);
  ++*count;
  ++lines_;
}

void KeyLengths::remove(std::size_t length) {
  --lines_;
  if (length < kShort) {
    // The length stays in lengths_ while other lines still have it.
    if (--shortCounts_[length] > 0) return;
  } else {
    const auto counted = longCounts_.find(length);
    if (--counted->second > 0) return;
    longCounts_.erase(counted);
  }
  lengths_.erase(std::lower_bound(lengths_.begin(), lengths_.end(), length));
}

std::size_t KeyLengths::substringsOf(std::size_t textLength, std::size_t limit) const {
  std::size_t substrings = 0;
  for (std::size_t length : lengths_) {
    // Lengths ascend, so once one is longer than the text, none after it fits; the count also
    // stops growing soon after it passes `limit`.
    if (length > textLength || substrings > limit) break;
    substrings += textLength - length + 1;
  }
  return substrings;
}

void KeyLengths::clear() {
  std::vector<std::size_t>().swap(shortCounts_);
  longCounts_.clear();
  std::vector<std::size_t>().swap(lengths_);
  lines_ = 0;
}

}  // namespace sobesednik
