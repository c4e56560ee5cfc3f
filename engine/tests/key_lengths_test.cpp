/*
 * Checks KeyLengths, which counts lines per key length. lengths() lists, ascending and once each,
 * every length that some line still has, and lines() gives the number of lines counted.
 * substringsOf counts the substrings of a text whose length is among those lengths.
 */
#include "key_lengths.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace sobesednik {
namespace {

// A length stays listed while it has been added more often than removed, and lengths past 255
// behave like short ones.
TEST(KeyLengthsTest, CountsAndLengths) {
  struct Case {
    const char* name;
    std::vector<std::size_t> added;
    std::vector<std::size_t> removed;
    std::vector<std::size_t> lengths;
  } cases[] = {
      {"none", {}, {}, {}},
      {"ascending, each once", {5, 1, 5, 300, 3}, {}, {1, 3, 5, 300}},
      {"a length stays while a line has it", {5, 5, 2}, {5}, {2, 5}},
      {"a length goes with its last line", {5, 2, 400, 400}, {5, 400, 400}, {2}},
      {"short and long alike", {255, 256, 257}, {256}, {255, 257}},
  };
  for (const Case& c : cases) {
    KeyLengths counts;
    for (std::size_t length : c.added) counts.add(length);
    for (std::size_t length : c.removed) counts.remove(length);
    EXPECT_EQ(counts.lengths(), c.lengths) << c.name;
    EXPECT_EQ(counts.lines(), c.added.size() - c.removed.size()) << c.name;
    counts.clear();
    EXPECT_TRUE(counts.lengths().empty()) << c.name << ", cleared";
    EXPECT_EQ(counts.lines(), 0u) << c.name << ", cleared";
  }
}

// Each length L up to the text length adds textLength - L + 1, so 1 and 3 in a text of 4 give 4 +
// 2 = 6. Counting stops once the sum passes the limit: 1, 2, 3 in 10 stop at 10 with limit 5,
// while a sum equal to the limit goes on.
TEST(KeyLengthsTest, SubstringsOf) {
  struct Case {
    const char* name;
    std::vector<std::size_t> lengths;
    std::size_t textLength;
    std::size_t limit;
    std::size_t substrings;
  } cases[] = {
      {"the header's example", {1, 3}, 4, 100, 6},
      {"lengths longer than the text count nothing", {2, 9}, 4, 100, 3},
      {"an empty text", {1}, 0, 100, 0},
      {"counting stops past the limit", {1, 2, 3}, 10, 5, 10},
      {"at the limit it goes on", {1, 2}, 3, 3, 5},
  };
  for (const Case& c : cases) {
    KeyLengths counts;
    for (std::size_t length : c.lengths) counts.add(length);
    EXPECT_EQ(counts.substringsOf(c.textLength, c.limit), c.substrings) << c.name;
  }
}

}  // namespace
}  // namespace sobesednik
