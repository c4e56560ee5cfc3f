// Whatever lines are saved as RTF come back exactly when the document is read.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "rtf_reader.h"
#include "rtf_writer.h"

namespace sobesednik {
namespace {

using Lines = std::vector<std::string>;

// Every byte that a line can hold: all but CR and LF.
std::string allLineBytes() {
  std::string bytes;
  // 256 byte values minus CR and LF leave the 254 checked below.
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') bytes.push_back(static_cast<char>(b));
  return bytes;
}

// Each byte is first written and read back as a one-line document, then all 254 together, one per
// line, in one document.
TEST(RtfRoundTrip, EveryByteAsALineOfItsOwn) {
  const std::string bytes = allLineBytes();
  ASSERT_EQ(bytes.size(), 254u);
  Lines all;
  for (char b : bytes) {
    const Lines one = {std::string(1, b)};
    EXPECT_EQ(readRtfLines(writeRtfLines(one)), one)
        << "byte 0x" << std::hex << int(static_cast<unsigned char>(b));
    all.push_back(one.front());
  }
  EXPECT_EQ(readRtfLines(writeRtfLines(all)), all) << "all 254 one-byte lines in one document";
}

TEST(RtfRoundTrip, ChosenLines) {
  // Rows pick text that could be taken for RTF syntax once written: backslashes, braces, runs of
  // spaces, leading digits and signs, question marks after Cyrillic bytes, NUL and control bytes.
  const std::string bytes = allLineBytes();
  const struct {
    const char* name;
    Lines lines;
  } cases[] = {
      {"no lines", {}},
      {"one empty line", {""}},
      {"two empty lines", {"", ""}},
      {"empty lines around text", {"", "a", "", "", "b", ""}},
      {"all 254 bytes in one line", {bytes}},
      {"all 254 bytes backwards, twice", {std::string(bytes.rbegin(), bytes.rend()), bytes}},
      {"leading spaces", {" a", "  b", "   ", " "}},
      {"runs of spaces", {"a  b", "a   b    c", "\xE0 \t  \xA0  ", "      "}},
      {"trailing spaces", {"a ", "b  "}},
      {"leading digits", {"123", "0", "-1", "1055?", "4 a"}},
      {"leading backslash", {"\\", "\\\\", "\\par", "\\'cf", "\\u1055?", "\\*\\x", "\\bin3 abc"}},
      {"leading braces", {"{", "}", "{}", "}{", "{\\rtf1 x}", "}}}}", "{{{{"}},
      {"RTF text as the text", {"{\\rtf1\\ansi\\ansicpg1252 \\'e9\\par}"}},
      {"key line of Words.Dat", {"\xCF\xD0\xC8\xC2\xC5\xD2^\xCF\xF0\xE8\xE2\xE5\xF2.;"}},
      {"header line and key lines", {"Words", "A^", "^\xC0^\xC1;", "B^b;c;d;"}},
      {"Cyrillic with ё, «», —, №", {"\xB8\xEB\xEA\xE0 \xAB\xA8\xBB \x97 \xB9 1"}},
      {"control characters", {"\t", "a\tb", std::string("\0", 1), std::string("a\0b", 3), "\x7f"}},
      {"bytes that other code pages hold", {"\x98", "\xA0\xAD", "\x80\x81\x83\x88"}},
      {"question marks after Cyrillic", {"\xCF?", "\xCF\'3f", "?\xCF"}},
  };
  for (const auto& c : cases) EXPECT_EQ(readRtfLines(writeRtfLines(c.lines)), c.lines) << c.name;
}

TEST(RtfRoundTrip, LongLinesAndManyLines) {
  const std::string bytes = allLineBytes();
  std::string megabyte;
  while (megabyte.size() < (1u << 20)) megabyte += bytes;
  megabyte.resize(1u << 20);
  Lines many;
  for (int i = 0; i < 100000; ++i)
    many.push_back(i % 7 == 0 ? "" : std::to_string(i) + " \xF1\xF2\xF0\xEE\xEA\xE0 {" + "}");
  const struct {
    const char* name;
    Lines lines;
  } cases[] = {
      {"a line of 1 MB", {megabyte}},
      {"a line of 1 MB between short ones", {"a", megabyte, "", "b"}},
      {"a line of 1 MB of Cyrillic", {std::string(1u << 20, '\xDF')}},
      {"100000 lines", many},
  };
  for (const auto& c : cases) {
    const Lines back = readRtfLines(writeRtfLines(c.lines));
    // Sizes are compared first and lines one by one after, so a failure names the first differing
    // line instead of printing 100000 lines.
    ASSERT_EQ(back.size(), c.lines.size()) << c.name;
    for (std::size_t i = 0; i < back.size(); ++i)
      ASSERT_EQ(back[i], c.lines[i]) << c.name << ", line " << i;
  }
}

TEST(RtfRoundTrip, RandomLists) {
  // Bytes that matter to RTF come often; the rest uniformly.
  const std::string special = "\\{}'?;^ 0123456789u-*\t\x7f\x98\xA0\xCF\xFF";
  std::mt19937 random(1251);
  for (int round = 0; round < 3000; ++round) {
    // Each round has 0 to 11 lines of 0 to 39 bytes each.
    Lines lines(random() % 12);
    for (std::string& line : lines) {
      line.resize(random() % 40);
      for (char& c : line) {
        // CR and LF are drawn again, since a line cannot hold them.
        do {
          c = random() % 2 == 0 ? special[random() % special.size()]
                                : static_cast<char>(random() % 256);
        } while (c == '\r' || c == '\n');
      }
    }
    ASSERT_EQ(readRtfLines(writeRtfLines(lines)), lines) << "round " << round;
  }
}

// What the writer itself promises: a Windows-1251 RTF document of 7-bit text
// in which every line is one paragraph.
TEST(RtfWriter, WritesSevenBitWindows1251Rtf) {
  const struct {
    const char* name;
    Lines lines;
    std::string_view mustHold;
  } cases[] = {
      {"Cyrillic as lower-case \\'hh", {"\xCF\xF0\xE8"}, "\\'cf\\'f0\\'e8\\par"},
      {"control characters as \\'hh", {std::string("\t\0\x1f", 3)}, "\\'09\\'00\\'1f\\par"},
      {"backslash and braces escaped", {"\\{}"}, "\\\\\\{\\}\\par"},
      {"ASCII as itself", {"Hi ;^ 1"}, "Hi ;^ 1\\par"},
      {"a space after a space after an empty group", {"a  b   "}, "a {} b {} {} \\par"},
      {"an empty line is a paragraph mark", {"a", ""}, "a\\par\r\n\\par"},
  };
  // Each row must yield a document that isRtf accepts, that declares code page 1251 and that holds
  // the row's expected fragment.
  for (const auto& c : cases) {
    const std::string rtf = writeRtfLines(c.lines);
    EXPECT_TRUE(isRtf(rtf)) << c.name;
    EXPECT_NE(rtf.find("\\ansicpg1251"), std::string::npos) << c.name;
    EXPECT_NE(rtf.find(c.mustHold), std::string::npos) << c.name << ": " << rtf;
    // Only CR, LF and printable 7-bit bytes may appear, so every other byte must have been
    // escaped.
    for (char ch : rtf) {
      auto b = static_cast<unsigned char>(ch);
      EXPECT_TRUE(b == '\r' || b == '\n' || (b >= 0x20 && b < 0x80))
          << c.name << ": raw byte " << int(b);
    }
    // The last byte that is not CR or LF must be the closing brace of the document group.
    EXPECT_EQ(rtf[rtf.find_last_not_of("\r\n")], '}') << c.name << ": the group is closed";
  }
}

}  // namespace
}  // namespace sobesednik
