#include "clock_random.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "idle_remark.h"

namespace sobesednik {
namespace {

std::uint64_t frozenClock() {
  return 1'700'000'000'000'000'000ULL;
}

TEST(ClockRandomTest, ReseedsFromAFrozenClockStillDiffer) {
  ClockRandom random(frozenClock);
  std::set<std::size_t> firstDraws;
  for (int i = 0; i < 1000; ++i) {
    random.reseed();
    firstDraws.insert(random.below(std::size_t{1} << 62));
  }
  EXPECT_EQ(firstDraws.size(), 1000u);
}

TEST(ClockRandomTest, DrawsStayInRange) {
  ClockRandom random;
  EXPECT_EQ(random.below(0), 0u);
  EXPECT_EQ(random.below(1), 0u);
  for (int i = 0; i < 1000; ++i) EXPECT_LT(random.below(7), 7u);
}

// The idle threshold, reseeded before every draw from a clock that never
// moves, still takes each of 40 to 60 about equally often: 21,000 thresholds,
// about 1,000 each with a standard deviation near 31.
TEST(ClockRandomTest, IdleThresholdsEquallyLikelyWithAFrozenClock) {
  ClockRandom random(frozenClock);
  std::map<int, int> counts;
  for (int i = 0; i < 21'000; ++i) ++counts[drawIdleThreshold(random)];
  ASSERT_EQ(counts.size(), 21u);
  EXPECT_EQ(counts.begin()->first, 40);
  EXPECT_EQ(counts.rbegin()->first, 60);
  for (const auto& [threshold, count] : counts) {
    EXPECT_GT(count, 800) << "threshold " << threshold;
    EXPECT_LT(count, 1200) << "threshold " << threshold;
  }
}

}  // namespace
}  // namespace sobesednik
