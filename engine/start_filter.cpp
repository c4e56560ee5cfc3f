#include "start_filter.h"

namespace sobesednik {

void StartFilter::note(std::string_view key) {
  if (key.size() < kLength) return;
  if (bits_.empty()) bits_.assign((std::size_t{1} << kBits) / 64, 0);
  const std::size_t bit = bitOf(key);
  bits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

void StartFilter::clear() {
  std::vector<std::uint64_t>().swap(bits_);
}

}  // namespace sobesednik
