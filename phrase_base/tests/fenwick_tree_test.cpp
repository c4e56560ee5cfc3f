/*
 * Holds FenwickTree to a plain vector worked out element by element: prefixSum(count) must equal
 * the sum of the first count values, and lowerBound(sum) must give the first index whose running
 * sum reaches sum, or the size when none does. A table of small cases checks chosen answers. A
 * randomized test then builds trees by assign or pushBack and changes them by add, pushBack,
 * popBack and clear. After every step, differences() compares every prefix sum and lower bound
 * with the vector.
 */
#include "fenwick_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace sobesednik {
namespace {

// The answers of a plain vector, worked out element by element.
std::uint64_t plainPrefixSum(const std::vector<std::uint32_t>& values, std::size_t count) {
  // The 64-bit initial value makes the sum accumulate in std::uint64_t rather than in the 32-bit
  // element type; count must not exceed values.size().
  return std::accumulate(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count),
                         std::uint64_t{0});
}

std::size_t plainLowerBound(const std::vector<std::uint32_t>& values, std::uint64_t sum) {
  std::uint64_t running = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    running += values[i];
    // The first index where the running sum reaches sum; sum 0 stops at index 0, and in {0, 0, 0,
    // 1, 0} sum 1 is first reached at index 3.
    if (running >= sum) return i;
  }
  // No prefix reaches sum, so the answer is one past the end; in {1, 0, 1, 1} sum 4 gives 4.
  return values.size();
}

// Every prefix sum and every lower bound up to past the total; returns how
// many differ, reporting the first few.
int differences(const FenwickTree& tree, const std::vector<std::uint32_t>& values,
                const std::string& where) {
  int differ = 0;
  if (tree.size() != values.size()) {
    // With different sizes the element-wise checks would compare unlike sequences, so one failure
    // is reported and counted instead.
    ADD_FAILURE() << where << ": size " << tree.size() << ", expected " << values.size();
    return 1;
  }
  for (std::size_t count = 0; count <= values.size(); ++count) {
    // The increment runs only when a value differs, so every difference is counted but only the
    // first three are printed.
    if (tree.prefixSum(count) != plainPrefixSum(values, count) && ++differ <= 3)
      ADD_FAILURE() << where << ": prefixSum(" << count << ") " << tree.prefixSum(count)
                    << ", expected " << plainPrefixSum(values, count);
  }
  const std::uint64_t total = plainPrefixSum(values, values.size());
  // Going to total + 1 also checks a sum that no prefix reaches, which must give the size.
  for (std::uint64_t sum = 0; sum <= total + 1; ++sum) {
    if (tree.lowerBound(sum) != plainLowerBound(values, sum) && ++differ <= 3)
      ADD_FAILURE() << where << ": lowerBound(" << sum << ") " << tree.lowerBound(sum)
                    << ", expected " << plainLowerBound(values, sum);
  }
  return differ;
}

// For "counts above one", {3, 1, 4, 1, 5}: the first two values sum to 4, and the running sums 3,
// 4, 8 first reach 5 at index 2.
TEST(FenwickTreeTest, Examples) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> values;
    std::size_t count;
    std::uint64_t prefixSum;
    std::uint64_t sum;
    std::size_t lowerBound;
  } cases[] = {
      {"empty", {}, 0, 0, 1, 0},
      {"the header's example, prefix", {1, 0, 1, 1}, 3, 2, 2, 2},
      {"the header's example, past the total", {1, 0, 1, 1}, 4, 3, 4, 4},
      {"zeros are passed over", {0, 0, 0, 1, 0}, 5, 1, 1, 3},
      {"sum 0 is reached at once", {0, 2}, 1, 0, 0, 0},
      {"counts above one", {3, 1, 4, 1, 5}, 2, 4, 5, 2},
  };
  for (const Case& c : cases) {
    FenwickTree tree;
    for (std::uint32_t value : c.values) tree.pushBack(value);
    EXPECT_EQ(tree.prefixSum(c.count), c.prefixSum) << c.name;
    EXPECT_EQ(tree.lowerBound(c.sum), c.lowerBound) << c.name;
  }
}

// Random sequences built by assign and by appending, then changed element by
// element, appended to and cut from the end, against a plain vector.
TEST(FenwickTreeTest, AgainstAPlainVector) {
  // A fixed seed makes every run draw the same sequences, so a failing round repeats.
  std::mt19937 random(20240611);
  auto below = [&](std::size_t n) {
    // Uniform in [0, n - 1], so n must be at least 1; values.size() is passed only when the vector
    // is not empty.
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  for (int round = 0; round < 200; ++round) {
    const std::size_t n = below(70);
    const auto start = static_cast<std::uint32_t>(below(3));
    FenwickTree tree;
    std::vector<std::uint32_t> values;
    // Even rounds build with assign and one repeated value; odd rounds append random values one by
    // one.
    if (round % 2 == 0) {
      tree.assign(n, start);
      values.assign(n, start);
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        values.push_back(static_cast<std::uint32_t>(below(3)));
        tree.pushBack(values.back());
      }
    }
    const std::string name = "round " + std::to_string(round);
    ASSERT_EQ(differences(tree, values, name + " built"), 0);
    for (int step = 0; step < 40; ++step) {
      // Rolls 0 to 4 change an element, 5 to 7 append, and 8 or 9 remove the last value; an empty
      // sequence turns a change into an append.
      const std::size_t roll = below(10);
      if (roll < 5 && !values.empty()) {
        const std::size_t i = below(values.size());
        const auto delta = static_cast<std::int32_t>(below(5)) - static_cast<std::int32_t>(2);
        // Elements are unsigned, so a delta that would take one below zero is skipped for both the
        // vector and the tree, keeping them equal.
        if (static_cast<std::int64_t>(values[i]) + delta < 0) continue;
        values[i] = static_cast<std::uint32_t>(static_cast<std::int64_t>(values[i]) + delta);
        tree.add(i, delta);
      } else if (roll < 8) {
        values.push_back(static_cast<std::uint32_t>(below(3)));
        tree.pushBack(values.back());
      } else if (!values.empty()) {
        values.pop_back();
        tree.popBack();
      }
      ASSERT_EQ(differences(tree, values, name + " step " + std::to_string(step)), 0);
    }
    // After clear the tree must behave as an empty sequence, with every lower bound 0.
    tree.clear();
    ASSERT_EQ(differences(tree, {}, name + " cleared"), 0);
  }
}

}  // namespace
}  // namespace sobesednik
