// StartFilter: which lengths keys have that start with given characters. The
// first kLength characters of a key are hashed to one of 2^17 words (1 MiB,
// small beside the key table), and the word takes bit (length % 64) of the
// key's length. A clear bit tells that no key noted starts with characters
// of that hash and has a length of that remainder; a set one, that some may.
// Bits are set, never cleared, until clear().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sobesednik {

class StartFilter {
 public:
  // The characters of a key's start that the filter looks at.
  static constexpr std::size_t kLength = 3;

  // Notes the start and the length of `key`; a key shorter than kLength is
  // not noted. Throws std::bad_alloc at the first key, the filter then
  // unchanged.
  void note(std::string_view key);

  // The lengths of the keys noted that may start with the first kLength
  // characters of `text`, which has at least kLength: bit (L % 64) is set
  // when a key of length L may. 0 when no key noted starts so.
  std::uint64_t lengthsAt(std::string_view text) const {
    if (words_.empty()) return 0;
    return words_[wordOf(text)];
  }

  // Whether a key of `length` characters may start as `text` does, by the
  // lengths that lengthsAt() gave for it.
  static bool mayHave(std::uint64_t lengths, std::size_t length) {
    return (lengths >> (length % 64) & 1) != 0;
  }

  // Forgets every key and gives back the memory.
  void clear();

 private:
  static constexpr unsigned kWordBits = 17;

  static std::size_t wordOf(std::string_view text) {
    const std::uint32_t start = static_cast<unsigned char>(text[0]) << 16 |
                                static_cast<unsigned char>(text[1]) << 8 |
                                static_cast<unsigned char>(text[2]);
    return (start * 0x9E3779B1u) >> (32 - kWordBits);
  }

  std::vector<std::uint64_t> words_;  // empty until a key is noted
};

}  // namespace sobesednik
