// KeyTable: the key index's table from the tag of a key (32 bits of its hash)
// to the first of the lines with that tag, by stamp, in open addressing with
// linear probing. Keys whose tags are equal share an entry; the index follows
// the chain of lines from there and compares their keys.
//
// keyHash and keyTag give the tag of a key; keyHashStep hashes one character
// more, so that the tags of the substrings that start at one place of an
// input cost one step per character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sobesednik {

// FNV-1a: the hash of the empty text, and of `hash`'s text followed by `c`.
inline constexpr std::uint64_t kKeyHashStart = 14695981039346656037ull;
inline std::uint64_t keyHashStep(std::uint64_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
}

// The hash of `text`: keyHashStep over each of its bytes from kKeyHashStart.
inline std::uint64_t keyHash(std::string_view text) {
  std::uint64_t hash = kKeyHashStart;
  for (char c : text) hash = keyHashStep(hash, c);
  return hash;
}

// 32 well-mixed bits of `hash`: the tag that names a key in the table and
// gives its home slot.
inline std::uint32_t keyTag(std::uint64_t hash) {
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53ull;
  hash ^= hash >> 33;
  return static_cast<std::uint32_t>(hash >> 32);
}

class KeyTable {
 public:
  // No stamp: the head of a tag the table does not hold.
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  // An empty table.
  KeyTable() = default;
  KeyTable(const KeyTable&) = delete;
  KeyTable& operator=(const KeyTable&) = delete;

  // Makes the table empty with room for `tags` tags before it grows.
  // Throws std::bad_alloc, the table then empty.
  void reset(std::size_t tags);

  // Makes the table empty and gives back its memory.
  void clear();

  // The first stamp of `tag`; kNone when the table does not hold it.
  std::uint32_t head(std::uint32_t tag) const { return probed_[slotOf(tag)].head; }

  // Starts fetching the home slot of `tag` into the cache, so that the waits
  // of several tags' head() calls overlap.
  void prefetch(std::uint32_t tag) const {
#if defined(__GNUC__)
    __builtin_prefetch(&probed_[tag & mask_]);
#else
    (void)tag;
#endif
  }

  // Makes `head` (not kNone) the first stamp of `tag` and returns the one
  // before, kNone when the table did not hold `tag`. Only a new tag may make
  // the table grow: that throws std::bad_alloc, the table unchanged.
  std::uint32_t exchange(std::uint32_t tag, std::uint32_t head) {
    if (slots_.empty()) grow();
    std::size_t i = slotOf(tag);
    const std::uint32_t before = slots_[i].head;
    if (before == kNone) {
      if (2 * (used_ + 1) > slots_.size()) {
        grow();
        i = slotOf(tag);
      }
      ++used_;
    }
    slots_[i] = Slot{tag, head};
    return before;
  }

  // Removes `tag`; nothing when the table does not hold it.
  void erase(std::uint32_t tag);

 private:
  struct Slot {
    std::uint32_t tag;
    std::uint32_t head;  // kNone: a free slot
  };

  // The slot that holds `tag`, or else the free slot where it would go (0,
  // the free slot of kEmpty, when the table has no slots). The table is
  // never full.
  std::size_t slotOf(std::uint32_t tag) const {
    std::size_t i = tag & mask_;
    while (probed_[i].head != kNone && probed_[i].tag != tag) i = (i + 1) & mask_;
    return i;
  }

  // Makes probed_ and mask_ describe slots_.
  void describeSlots();

  // Doubles the slots, at least to 16, when one more tag would fill more
  // than half of them.
  void grow();

  // A free slot that stands for the slots of an empty table, so that a
  // search needs no test for one.
  static constexpr Slot kEmpty{0, kNone};

  std::vector<Slot> slots_;       // a power of two of them, or none
  const Slot* probed_ = &kEmpty;  // slots_, or kEmpty when there is none
  std::size_t mask_ = 0;          // the number of slots less one; 0 when there is none
  std::size_t used_ = 0;          // slots in use
};

}  // namespace sobesednik
