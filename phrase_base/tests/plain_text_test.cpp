/*
 * Checks that splitPlainText treats CR LF, a lone CR and a lone LF each as one break, adds no
 * empty line after a final break, and keeps NUL, high bytes and spaces.
 */
#include "plain_text.h"

#include <gtest/gtest.h>

namespace sobesednik {
namespace {

struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

TEST(SplitPlainText, Table) {
  const SplitCase cases[] = {
      {"empty file", "", {}},
      {"one line without break", "abc", {"abc"}},
      {"final CR LF ends the last line", "a\r\nb\r\n", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"mixed breaks", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"two final breaks give an empty last line", "a\r\n\r\n", {"a", ""}},
      {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
      {"CR CR LF is two breaks", "a\r\r\nb", {"a", "", "b"}},
      {"only a break", "\r\n", {""}},
      {"NUL and high bytes are kept", std::string("\xCF\0\xFF", 3), {std::string("\xCF\0\xFF", 3)}},
      {"spaces are kept", "  a  \n", {"  a  "}},
  };
  // An LF followed by CR is two breaks, since only CR LF in that order counts as one.
  for (const SplitCase& c : cases) EXPECT_EQ(splitPlainText(c.text), c.lines) << c.name;
}

}  // namespace
}  // namespace sobesednik
