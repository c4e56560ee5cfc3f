#include "key_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>

namespace sobesednik {
namespace {

TEST(KeyTableTest, KeyHashSteps) {
  const char* const texts[] = {"", "a", "\xCF\xD0\xC8\xC2\xC5\xD2", "^;"};
  for (const char* text : texts) {
    std::uint64_t stepped = kKeyHashStart;
    for (const char* c = text; *c != '\0'; ++c) stepped = keyHashStep(stepped, *c);
    EXPECT_EQ(keyHash(text), stepped) << text;
  }
  EXPECT_NE(keyTag(keyHash("ab")), keyTag(keyHash("ba"))) << "ab, ba";
}

// Tags from a few home slots, so that they collide, run past the end of the
// table and wrap around, put in and erased in random order, against a map.
TEST(KeyTableTest, AgainstAMap) {
  std::mt19937 random(5150);
  auto below = [&](std::uint32_t n) {
    return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random);
  };
  for (int round = 0; round < 100; ++round) {
    KeyTable table;
    if (round % 2 == 1) table.reset(below(40));
    std::map<std::uint32_t, std::uint32_t> heads;
    const std::uint32_t homes[] = {0, 1, 13, 14, 15, 31, 63};
    for (int step = 0; step < 300; ++step) {
      // High bits tell tags apart; the low bits give a few home slots.
      const std::uint32_t tag = below(12) << 20 | homes[below(7)];
      const std::string where = "round " + std::to_string(round) + " step " + std::to_string(step) +
                                " tag " + std::to_string(tag);
      if (below(3) != 0) {
        const std::uint32_t head = below(1000);
        const auto held = heads.find(tag);
        const std::uint32_t before = held == heads.end() ? KeyTable::kNone : held->second;
        ASSERT_EQ(table.exchange(tag, head), before) << where;
        heads[tag] = head;
      } else {
        table.erase(tag);
        heads.erase(tag);
      }
      for (std::uint32_t high = 0; high < 12; ++high) {
        for (std::uint32_t home : homes) {
          const std::uint32_t probe = high << 20 | home;
          const auto held = heads.find(probe);
          ASSERT_EQ(table.head(probe), held == heads.end() ? KeyTable::kNone : held->second)
              << where << ", asked for " << probe;
        }
      }
    }
    table.clear();
    EXPECT_EQ(table.head(homes[0]), KeyTable::kNone) << "round " << round << " cleared";
  }
}

}  // namespace
}  // namespace sobesednik
