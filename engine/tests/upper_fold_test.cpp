#include "upper_fold.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace sobesednik {
namespace {

using testing::cp;

TEST(UpperFoldTest, EveryByte) {
  for (int b = 0; b < 256; ++b) {
    int expected = b;
    if (b >= 0xE0) expected = b - 0x20;
    if (b == 0xB8) expected = 0xA8;
    const auto folded = static_cast<unsigned char>(upperFold(static_cast<char>(b)));
    EXPECT_EQ(folded, expected) << "byte 0x" << std::hex << b;
    EXPECT_EQ(static_cast<unsigned char>(upperFold(static_cast<char>(folded))), folded)
        << "folding twice, byte 0x" << std::hex << b;
    EXPECT_EQ(isLowercaseRussian(static_cast<unsigned char>(b)), expected != b)
        << "byte 0x" << std::hex << b;
  }
}

TEST(UpperFoldTest, Texts) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  } cases[] = {
      {"all 33 letters", cp("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"),
       cp("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")},
      {"latin stays lower", "hello, World!", "hello, World!"},
      {"mixed, length kept", cp("Привет, мир?! 2+2 "), cp("ПРИВЕТ, МИР?! 2+2 ")},
      {"other Cyrillic of the code page stays", cp("їєіґў"), cp("їєіґў")},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(upperFold(c.input), c.expected) << c.name;
}

}  // namespace
}  // namespace sobesednik
