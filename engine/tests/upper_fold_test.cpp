/*
 * Checks upperFold against a table built from the 33 Russian letter pairs: each small letter folds
 * to its capital, every other byte folds to itself, and whole texts keep their length.
 */
#include "upper_fold.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace sobesednik {
namespace {

using testing::cp;

// The 33 letters of the Russian alphabet, each small letter with its capital,
// as the alphabet lists them; every other byte folds to itself.
constexpr const char* kLetterPairs[33][2] = {
    {"а", "А"}, {"б", "Б"}, {"в", "В"}, {"г", "Г"}, {"д", "Д"}, {"е", "Е"}, {"ё", "Ё"},
    {"ж", "Ж"}, {"з", "З"}, {"и", "И"}, {"й", "Й"}, {"к", "К"}, {"л", "Л"}, {"м", "М"},
    {"н", "Н"}, {"о", "О"}, {"п", "П"}, {"р", "Р"}, {"с", "С"}, {"т", "Т"}, {"у", "У"},
    {"ф", "Ф"}, {"х", "Х"}, {"ц", "Ц"}, {"ч", "Ч"}, {"ш", "Ш"}, {"щ", "Щ"}, {"ъ", "Ъ"},
    {"ы", "Ы"}, {"ь", "Ь"}, {"э", "Э"}, {"ю", "Ю"}, {"я", "Я"},
};

TEST(UpperFoldTest, EveryByte) {
  // expected starts as the identity for all 256 bytes, and small marks the bytes that should
  // change; each pair overwrites one entry of each.
  int expected[256];
  bool small[256] = {};
  for (int b = 0; b < 256; ++b) expected[b] = b;
  for (const auto& pair : kLetterPairs) {
    const std::string letter = cp(pair[0]);
    const std::string capital = cp(pair[1]);
    // ASSERT stops the test if cp() gives more than one byte for a letter, since the tables are
    // indexed by a single byte.
    ASSERT_EQ(letter.size(), 1u) << pair[0];
    ASSERT_EQ(capital.size(), 1u) << pair[1];
    expected[static_cast<unsigned char>(letter[0])] = static_cast<unsigned char>(capital[0]);
    small[static_cast<unsigned char>(letter[0])] = true;
  }
  int changed = 0;
  for (int b = 0; b < 256; ++b) {
    const auto folded = static_cast<unsigned char>(upperFold(static_cast<char>(b)));
    EXPECT_EQ(folded, expected[b]) << "byte 0x" << std::hex << b;
    // A byte folds to another byte exactly when it is a small Russian letter.
    EXPECT_EQ(folded != b, small[b]) << "byte 0x" << std::hex << b;
    changed += folded != b;
  }
  // Exactly 33 bytes change, one per small letter; a count of 34 would mean some other byte folds
  // too.
  EXPECT_EQ(changed, 33) << "bytes that fold to another byte";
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
  // Each case goes through the string_view overload, which copies the text and folds the copy in
  // place.
  for (const Case& c : cases) EXPECT_EQ(upperFold(c.input), c.expected) << c.name;
}

}  // namespace
}  // namespace sobesednik
