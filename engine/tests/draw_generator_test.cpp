#include "draw_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace sobesednik {
namespace {

std::vector<std::uint64_t> firstDraws(std::initializer_list<std::uint64_t> words) {
  DrawGenerator generator;
  generator.seed(words);
  std::vector<std::uint64_t> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(generator.next());
  return draws;
}

TEST(DrawGeneratorTest, TheSameWordsGiveTheSameDrawsAndAnyOtherWordOthers) {
  const std::vector<std::uint64_t> base = firstDraws({7, 1, 1});
  EXPECT_EQ(firstDraws({7, 1, 1}), base) << "seeded twice from {7, 1, 1}";
  struct Case {
    const char* name;
    std::vector<std::uint64_t> draws;
  };
  const Case others[] = {
      {"{7, 1, 2}: the count", firstDraws({7, 1, 2})},
      {"{7, 2, 1}: the stream", firstDraws({7, 2, 1})},
      {"{8, 1, 1}: the seed", firstDraws({8, 1, 1})},
      {"{1, 1, 7}: the order", firstDraws({1, 1, 7})},
      {"{7, 1}: fewer words", firstDraws({7, 1})},
  };
  for (const Case& other : others) EXPECT_NE(other.draws, base) << other.name;
}

TEST(DrawGeneratorTest, DrawsBelowSmallNumbersStayInRange) {
  DrawGenerator generator;
  generator.seed({3});
  EXPECT_EQ(generator.below(0), 0u) << "n = 0";
  EXPECT_EQ(generator.below(1), 0u) << "n = 1";
  for (std::uint64_t n : {2ull, 3ull, 7ull, 1000ull, (1ull << 63) + 1})
    for (int i = 0; i < 1000; ++i) EXPECT_LT(generator.below(n), n) << "n = " << n;
}

// For n near two thirds of 2^64 a draw by remainder takes the values below
// 2^64 - n (about n / 2) twice as often as the rest, and a draw by the high
// word of a product without rejection takes the even values twice as often
// as the odd ones: both biases would move one of these shares to near 2/3.
TEST(DrawGeneratorTest, DrawsBelowALargeNumberFavourNoValues) {
  constexpr std::uint64_t n = 0xAAAAAAAAAAAAAAABull;
  DrawGenerator generator;
  generator.seed({11});
  constexpr int kDraws = 20'000;
  int lowerHalf = 0;
  int even = 0;
  for (int i = 0; i < kDraws; ++i) {
    const std::uint64_t r = generator.below(n);
    ASSERT_LT(r, n) << "draw " << i;
    if (r < n / 2) ++lowerHalf;
    if (r % 2 == 0) ++even;
  }
  // A fair share is 10 000 with a standard deviation near 71.
  EXPECT_NEAR(lowerHalf, kDraws / 2, 400) << "draws below n / 2";
  EXPECT_NEAR(even, kDraws / 2, 400) << "even draws";
}

TEST(DrawGeneratorTest, EveryValueOfASmallRangeAboutEquallyOften) {
  DrawGenerator generator;
  generator.seed({5, 9});
  std::vector<int> seen(6, 0);
  for (int i = 0; i < 60'000; ++i) ++seen[generator.below(6)];
  // 10 000 each, standard deviation near 91.
  for (std::size_t value = 0; value < seen.size(); ++value)
    EXPECT_NEAR(seen[value], 10'000, 500) << "value " << value;
}

}  // namespace
}  // namespace sobesednik
