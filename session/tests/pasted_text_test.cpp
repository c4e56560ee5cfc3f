// A paste as the one line the input takes.
#include "pasted_text.h"

#include <gtest/gtest.h>

namespace sobesednik {
namespace {

// Breaks at either end are dropped, and each inner run of breaks with the blanks around it becomes
// one space. Spaces before a trailing break, tabs inside a line and invalid bytes stay as they
// are.
TEST(PastedLineTest, DropsAndJoinsLineBreaks) {
  struct Case {
    const char* name;
    std::string_view pasted;
    std::string_view line;
  } cases[] = {
      {"empty", "", ""},
      {"one line", "Привет мир", "Привет мир"},
      {"spaces kept", "  два  пробела ", "  два  пробела "},
      {"trailing LF", "Привет мир\n", "Привет мир"},
      {"trailing CR LF", "Привет мир\r\n", "Привет мир"},
      {"breaks at both ends", "\n\r\nПривет\r\n\r\n", "Привет"},
      {"spaces before a trailing break kept", "Привет \n", "Привет "},
      {"inner LF", "раз\nдва", "раз два"},
      {"inner run of breaks", "раз\r\n\r\n\nдва", "раз два"},
      {"blanks around an inner break", "раз, \t\n   два", "раз, два"},
      {"three lines", "раз\nдва\nтри\n", "раз два три"},
      {"only breaks", "\r\n\n", ""},
      {"Unicode separators", "раз\u2029два\u2028три\u0085", "раз два три"},
      {"Unicode separators at the start", "\u2028\u0085раз", "раз"},
      {"vertical tab and form feed", "раз\vдва\fтри", "раз два три"},
      {"tab inside a line kept", "раз\tдва", "раз\tдва"},
      {"letters ending in 0x85 bytes kept", "хх", "хх"},
      {"invalid bytes kept", "a\xFF\nb\xC2", "a\xFF b\xC2"},
  };
  // Each case's name is printed with a failure, so the one that broke can be found in the table.
  for (const Case& c : cases) EXPECT_EQ(pastedLine(c.pasted), c.line) << c.name;
}

}  // namespace
}  // namespace sobesednik
