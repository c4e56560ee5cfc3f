/*
 * Allocates the table of length bits at the first key long enough to note, and gives all of it
 * back on clear.
 */
#include "start_filter.h"

namespace sobesednik {

void StartFilter::note(std::string_view key) {
  if (key.size() < kLength) return;
  if (words_.empty()) words_.assign(std::size_t{1} << kWordBits, 0);
  words_[wordOf(key)] |= std::uint64_t{1} << (key.size() % 64);
}

void StartFilter::clear() {
  std::vector<std::uint64_t>().swap(words_);
}

}  // namespace sobesednik
