/*
 * Checks the Windows-1251 conversions: each byte to a code point and back, whole strings to and
 * from UTF-8, and refusal that names the first character without a byte. It also checks lookup of
 * single-byte code page tables. Byte 0x98 is the exception throughout: decoding shows it as
 * U+0098, and encoding never produces it.
 */
#include "cp1251.h"

#include <gtest/gtest.h>

namespace sobesednik {
namespace {

TEST(Cp1251, EveryAssignedByteRoundTripsThroughUnicode) {
  // An int counter is used because an unsigned char counter would wrap at 255 and the loop would
  // never end.
  for (int b = 0; b < 256; ++b) {
    char32_t ch = cp1251ToUnicode(static_cast<unsigned char>(b));
    if (b == 0x98) {
      EXPECT_EQ(ch, 0x98u);
      EXPECT_FALSE(unicodeToCp1251(ch).has_value());
      continue;
    }
    std::optional<unsigned char> back = unicodeToCp1251(ch);
    ASSERT_TRUE(back.has_value()) << "byte " << b;
    EXPECT_EQ(*back, b) << "byte " << b;
  }
}

TEST(Cp1251, KnownCharacters) {
  const struct {
    unsigned char byte;
    char32_t ch;
  } cases[] = {{0xC0, U'А'}, {0xDF, U'Я'}, {0xE0, U'а'}, {0xFF, U'я'}, {0xA8, U'Ё'},
               {0xB8, U'ё'}, {0xB9, U'№'}, {0x96, U'–'}, {0x97, U'—'}, {0x88, U'€'},
               {0xAB, U'«'}, {0xBB, U'»'}, {0xA0, 0xA0}, {0x41, U'A'}, {0x00, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(cp1251ToUnicode(c.byte), c.ch) << int(c.byte);
    EXPECT_EQ(unicodeToCp1251(c.ch), c.byte) << int(c.byte);
  }
  EXPECT_FALSE(unicodeToCp1251(U'é').has_value());
  EXPECT_FALSE(unicodeToCp1251(U'日').has_value());
  EXPECT_FALSE(unicodeToCp1251(0x1F600).has_value());
}

TEST(Cp1251, Utf8ConversionBothWays) {
  std::string all;
  // 0x98 is left out because it decodes to U+0098, which is never encoded back, so the round trip
  // would be refused.
  for (int b = 0; b < 256; ++b)
    if (b != 0x98) all.push_back(static_cast<char>(b));
  std::optional<std::string> back = utf8ToCp1251(cp1251ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
  EXPECT_EQ(cp1251ToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xEB\xEA\xE0!"), "Привет, ёлка!");
  EXPECT_EQ(utf8ToCp1251("Привет, ёлка!"), "\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xEB\xEA\xE0!");
  // Decoding alone still shows 0x98, as the two-byte UTF-8 form of U+0098.
  EXPECT_EQ(cp1251ToUtf8(std::string("a\x98z")), "a\xC2\x98z");
}

TEST(Cp1251, RefusesWhatItCannotHoldInsteadOfReplacingIt) {
  const struct {
    const char* name;
    std::string utf8;
    std::string offending;
  } cases[] = {
      {"Latin letter with accent", "Привет, café", "é"},
      {"CJK", "日本", "日"},
      {"emoji", "ok 😀", "😀"},
      {"invalid UTF-8", "ab\xFF", "\xFF"},
      {"cut-off sequence", "ab\xD0", "\xD0"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(utf8ToCp1251(c.utf8).has_value()) << c.name;
    EXPECT_EQ(firstCharacterNotInCp1251(c.utf8), c.offending) << c.name;
    // Whether the whole string is valid UTF-8 follows from whether its offending piece is: only
    // the invalid and cut-off cases are invalid.
    EXPECT_EQ(isValidUtf8(c.utf8), isValidUtf8(c.offending)) << c.name;
  }
  EXPECT_TRUE(isValidUtf8("Привет, 日本 😀"));
  EXPECT_FALSE(isValidUtf8("\xC0\x80")) << "overlong form";
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80")) << "surrogate";
  EXPECT_FALSE(firstCharacterNotInCp1251("Всё хорошо — «да»").has_value());
}

// The one byte Windows-1251 leaves unassigned, 0x98, is shown as U+0098 and
// never made: on POSIX (iconv refuses it) and on Windows (which would map it
// to U+0098 and back) alike.
TEST(Cp1251, Byte0x98IsShownButNeverMade) {
  const struct {
    const char* name;
    std::string utf8;
    std::optional<std::string> bytes;  // nullopt: refused
    std::optional<std::string> offending;
  } cases[] = {
      {"U+0098 alone", "\xC2\x98", std::nullopt, "\xC2\x98"},
      {"U+0098 after text", "\xD0\x98\xC2\x98", std::nullopt, "\xC2\x98"},
      {"И, whose UTF-8 ends in 0x98", "\xD0\x98", "\xC8", std::nullopt},
      {"other C1 controls", "\xC2\x81", std::nullopt, "\xC2\x81"},
      {"Ѓ, the byte 0x81", "\xD0\x83", "\x81", std::nullopt},
      {"best fit would make é an e", "caf\xC3\xA9", std::nullopt, "\xC3\xA9"},
      {"a question mark is itself", "?", "?", std::nullopt},
  };
  for (const auto& c : cases) {
    // Comparing with the optional checks refusal (nullopt) and the produced bytes in one
    // expectation.
    EXPECT_EQ(utf8ToCp1251(c.utf8), c.bytes) << c.name;
    EXPECT_EQ(firstCharacterNotInCp1251(c.utf8), c.offending) << c.name;
  }
  EXPECT_EQ(cp1251ToUtf8("\x98"), "\xC2\x98");
  auto cyrillic = singleByteCodePage(1251);
  ASSERT_TRUE(cyrillic.has_value());
  // The table marks unassigned bytes with U+FFFD, unlike cp1251ToUnicode, which returns U+0098 for
  // the same byte.
  EXPECT_EQ((*cyrillic)[0x98], 0xFFFDu) << "unassigned in the code page table";
  auto western = singleByteCodePage(1252);
  ASSERT_TRUE(western.has_value());
  for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
    EXPECT_EQ((*western)[b], 0xFFFDu) << "byte " << b << " of 1252";
  EXPECT_EQ((*western)[0x80], U'€');
}

TEST(Cp1251, OtherSingleByteCodePages) {
  auto western = singleByteCodePage(1252);
  ASSERT_TRUE(western.has_value());
  EXPECT_EQ((*western)[0xE9], U'é');
  EXPECT_EQ((*western)[0x41], U'A');
  auto cyrillic = singleByteCodePage(1251);
  ASSERT_TRUE(cyrillic.has_value());
  EXPECT_EQ((*cyrillic)[0xCF], U'П');
  // Multi-byte and unknown code pages yield no table rather than a partial one.
  EXPECT_FALSE(singleByteCodePage(932).has_value()) << "multi-byte";
  EXPECT_FALSE(singleByteCodePage(424242).has_value()) << "unknown";
}

}  // namespace
}  // namespace sobesednik
