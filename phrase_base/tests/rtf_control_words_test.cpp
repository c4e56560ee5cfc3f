/*
 * Checks that findRtfControlWord maps each name in a table to its kind and character byte, and
 * that names outside the table give nullopt.
 */
#include "rtf_control_words.h"

#include <gtest/gtest.h>

#include <optional>

namespace sobesednik {
namespace {

TEST(RtfControlWordsTest, KnownWords) {
  struct Case {
    const char* name;
    RtfWordKind kind;
    // The byte that a kCharacter word stands for; the table gives 0 for every other kind.
    unsigned char character;
  } cases[] = {
      {"par", RtfWordKind::kParagraph, 0},
      {"line", RtfWordKind::kParagraph, 0},
      {"tab", RtfWordKind::kCharacter, 0x09},
      {"emdash", RtfWordKind::kCharacter, 0x97},
      {"rdblquote", RtfWordKind::kCharacter, 0x94},
      {"u", RtfWordKind::kUnicode, 0},
      {"uc", RtfWordKind::kUnicodeSkip, 0},
      {"ansicpg", RtfWordKind::kAnsiCodePage, 0},
      {"deff", RtfWordKind::kDefaultFont, 0},
      {"f", RtfWordKind::kFont, 0},
      {"fcharset", RtfWordKind::kFontCharset, 0},
      {"cpg", RtfWordKind::kFontCodePage, 0},
      {"fonttbl", RtfWordKind::kFontTable, 0},
      {"plain", RtfWordKind::kPlain, 0},
      {"bin", RtfWordKind::kBinary, 0},
      {"annotation", RtfWordKind::kSkipDestination, 0},
      {"colortbl", RtfWordKind::kSkipDestination, 0},
      {"pict", RtfWordKind::kSkipDestination, 0},
      {"xmlnstbl", RtfWordKind::kSkipDestination, 0},
  };
  for (const Case& c : cases) {
    // Every listed name must be found, with the expected kind and byte.
    const std::optional<RtfControlWord> word = findRtfControlWord(c.name);
    ASSERT_TRUE(word.has_value()) << c.name;
    EXPECT_EQ(word->kind, c.kind) << c.name;
    EXPECT_EQ(word->character, c.character) << c.name;
  }
}

TEST(RtfControlWordsTest, WordsActedOnByNoOne) {
  // The empty name, partial and extended names, an uppercase name and formatting words such as "b"
  // and "pard" must not be found, so lookup is by exact, case-sensitive name.
  const char* const names[] = {"", "pa", "parx", "PAR", "b", "i", "fs", "pard", "ucx", "zzzz"};
  for (const char* name : names) EXPECT_FALSE(findRtfControlWord(name).has_value()) << name;
}

}  // namespace
}  // namespace sobesednik
