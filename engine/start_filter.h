// StartFilter: the first kLength characters of keys, hashed to one bit each of
// 2^18 (32 KiB, small enough to stay in the cache). A clear bit tells that no
// key noted starts with characters of that hash; a set one, that some may.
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

  // Notes the start of `key`; a key shorter than kLength is not noted.
  // Throws std::bad_alloc at the first key, the filter then unchanged.
  void note(std::string_view key);

  // False when no key noted starts with the first kLength characters of
  // `text`, which has at least kLength.
  bool mayStart(std::string_view text) const {
    if (bits_.empty()) return false;
    const std::size_t bit = bitOf(text);
    return (bits_[bit / 64] >> (bit % 64) & 1) != 0;
  }

  // Forgets every key and gives back the memory.
  void clear();

 private:
  static constexpr unsigned kBits = 18;

  static std::size_t bitOf(std::string_view text) {
    const std::uint32_t start = static_cast<unsigned char>(text[0]) << 16 |
                                static_cast<unsigned char>(text[1]) << 8 |
                                static_cast<unsigned char>(text[2]);
    return (start * 0x9E3779B1u) >> (32 - kBits);
  }

  std::vector<std::uint64_t> bits_;  // empty until a key is noted
};

}  // namespace sobesednik
