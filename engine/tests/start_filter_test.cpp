#include "start_filter.h"

#include <gtest/gtest.h>

#include <vector>

namespace sobesednik {
namespace {

TEST(StartFilterTest, NotedStartsPass) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    const char* text;
    bool mayStart;
  } cases[] = {
      {"nothing noted", {}, "abc", false},
      {"a noted key", {"abcdef"}, "abc", true},
      {"only the first three characters count", {"abcdef"}, "abcxyz", true},
      {"a key too short is not noted", {"ab"}, "abc", false},
      {"bytes above 0x7F", {"\xCF\xD0\xC8\xC2"}, "\xCF\xD0\xC8 ", true},
  };
  for (const Case& c : cases) {
    StartFilter filter;
    for (const char* key : c.keys) filter.note(key);
    EXPECT_EQ(filter.mayStart(c.text), c.mayStart) << c.name;
    filter.clear();
    EXPECT_FALSE(filter.mayStart(c.text)) << c.name << ", cleared";
  }
}

}  // namespace
}  // namespace sobesednik
