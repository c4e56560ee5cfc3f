/*
 * Checks StartFilter: note() records keys, lengthsAt() gives what is noted for a text's first
 * three characters, mayHave() tests a length against that, and clear() empties it again.
 */
#include "start_filter.h"

#include <gtest/gtest.h>

#include <vector>

namespace sobesednik {
namespace {

TEST(StartFilterTest, NotedStartsAndLengthsPass) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    const char* text;
    std::size_t length;
    bool mayHave;
  } cases[] = {
      {"nothing noted", {}, "abc", 6, false},
      {"a noted key", {"abcdef"}, "abc", 6, true},
      {"only the first three characters count", {"abcdef"}, "abcxyz", 6, true},
      {"another length", {"abcdef"}, "abcdef", 5, false},
      {"a length 64 longer", {"abcdef"}, "abcdef", 70, true},
      {"one of two lengths", {"abcdef", "abcd"}, "abcd", 4, true},
      {"a key too short is not noted", {"ab"}, "abc", 2, false},
      {"bytes above 0x7F", {"\xCF\xD0\xC8\xC2"}, "\xCF\xD0\xC8 ", 4, true},
  };
  for (const Case& c : cases) {
    StartFilter filter;
    for (const char* key : c.keys) filter.note(key);
    // The case of length 70 against a key of length 6 passes, so two lengths that differ by 64 are
    // not told apart.
    EXPECT_EQ(StartFilter::mayHave(filter.lengthsAt(c.text), c.length), c.mayHave) << c.name;
    filter.clear();
    EXPECT_EQ(filter.lengthsAt(c.text), 0u) << c.name << ", cleared";
  }
}

}  // namespace
}  // namespace sobesednik
