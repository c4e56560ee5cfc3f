/*
 * Checks that the draws a say command makes from SeededRandom depend only on the seed and on which
 * command it is, and that below(n) stays under n with an even spread.
 */
#include "seeded_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace sobesednik {
namespace {

// The draws of the say commands k = 1, 2, 3 (ten draws each, below 1000).
std::vector<std::size_t> sayDraws(SeededRandom& random, int idleReseedsBetween) {
  std::vector<std::size_t> draws;
  for (int k = 1; k <= 3; ++k) {
    // Each idle reseed is followed by a draw of its own, so the test shows that neither reseeding
    // nor drawing between commands moves the next command's draws.
    for (int i = 0; i < idleReseedsBetween; ++i) {
      random.reseed();
      random.below(60);
    }
    random.beginSay();
    for (int i = 0; i < 10; ++i) draws.push_back(random.below(1000));
  }
  return draws;
}

TEST(SeededRandomTest, SayDrawsDependOnTheSeedAndTheCommandOnly) {
  SeededRandom quiet(7);
  SeededRandom ticking(7);
  SeededRandom other(8);
  const std::vector<std::size_t> expected = sayDraws(quiet, 0);
  EXPECT_EQ(sayDraws(ticking, 45), expected) << "idle ticks between commands shift nothing";
  EXPECT_NE(sayDraws(other, 0), expected) << "another seed draws otherwise";
  // Each command starts a draw of its own.
  EXPECT_NE(std::vector<std::size_t>(expected.begin(), expected.begin() + 10),
            std::vector<std::size_t>(expected.begin() + 10, expected.begin() + 20));
}

TEST(SeededRandomTest, DrawsAreBelowN) {
  SeededRandom random(1);
  random.beginSay();
  EXPECT_EQ(random.below(0), 0u);
  EXPECT_EQ(random.below(1), 0u);
  std::vector<int> seen(5, 0);
  // 5000 draws over five values give about 1000 each; a floor of 800 leaves room for chance yet
  // catches a value drawn seldom or never.
  for (int i = 0; i < 5000; ++i) ++seen[random.below(5)];
  for (int count : seen) EXPECT_GT(count, 800) << "every value is drawn about equally often";
}

}  // namespace
}  // namespace sobesednik
