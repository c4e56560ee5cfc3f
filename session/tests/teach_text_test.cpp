// The text of a teach: its lines as they split, a byte order mark, and the
// lines that could not have been typed.
#include "teach_text.h"

#include <gtest/gtest.h>

#include "expect_error.h"
#include "texts.h"

namespace sobesednik {
namespace {

using testing::cp;

TEST(ReadTeachTextTest, SplitsLinesAndRefusesWhatCannotBeTyped) {
  const TeachText text = readTeachText("привет\r\nпока\rда\n\n\xff\xfe\ncafé ☺\r\nнет");
  ASSERT_EQ(text.lines.size(), 4u);
  const std::vector<std::pair<std::size_t, std::string>> expected = {
      {1, cp("привет")}, {2, cp("пока")}, {3, cp("да")}, {7, cp("нет")}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(text.lines[i].number, expected[i].first) << i;
    EXPECT_EQ(text.lines[i].text, expected[i].second) << i;
  }
  ASSERT_EQ(text.refused.size(), 2u);
  EXPECT_EQ(text.refused[0].number, 5u);
  EXPECT_TRUE(text.refused[0].notUtf8);
  EXPECT_EQ(text.refused[1].number, 6u);
  EXPECT_FALSE(text.refused[1].notUtf8);
  EXPECT_EQ(text.refused[1].character, "é");
  EXPECT_EQ(refusedLineText(text.refused[0]), "Строка 5: не в кодировке UTF-8, пропущена.");
  EXPECT_EQ(refusedLineText(text.refused[1]),
            "Строка 6: символа «é» нет в кодировке Windows-1251, пропущена.");
}

// A byte order mark, as Windows Notepad writes it, starts the text and is no
// part of its first line; anywhere else it is a character like any other.
TEST(ReadTeachTextTest, ByteOrderMarkAtTheStartIsNoText) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // UTF-8
    std::size_t refused;
  } cases[] = {
      {"mark, then CR LF lines", "\xEF\xBB\xBFпривет\r\nпока\r\n", {"привет", "пока"}, 0},
      {"mark alone", "\xEF\xBB\xBF", {}, 0},
      {"mark and an empty line", "\xEF\xBB\xBF\r\nда", {"да"}, 0},
      {"no mark", "привет\n", {"привет"}, 0},
      {"mark inside a line", "при\xEF\xBB\xBFвет\n", {}, 1},
      {"second mark", "\xEF\xBB\xBF\xEF\xBB\xBFда\n", {}, 1},
  };
  for (const Case& c : cases) {
    const TeachText text = readTeachText(c.bytes);
    std::vector<std::string> lines;
    for (const TeachLine& line : text.lines) lines.push_back(line.text);
    EXPECT_EQ(lines, testing::cpLines(c.lines)) << c.name;
    EXPECT_EQ(text.refused.size(), c.refused) << c.name;
  }
}

// The box after a teach: the summary's lines, then at most five skipped
// lines, one a line.
TEST(TeachSummaryMessageTest, SummaryThenTheFirstSkippedLines) {
  const TeachSummary summary{};
  std::vector<RefusedLine> refused;
  for (std::size_t n = 1; n <= 7; ++n) refused.push_back({n * 10, true, ""});
  struct Case {
    const char* name;
    std::size_t refused;
    std::size_t shown;
  } cases[] = {{"none skipped", 0, 0}, {"two skipped", 2, 2}, {"seven skipped", 7, 5}};
  for (const Case& c : cases) {
    const std::vector<RefusedLine> some(refused.begin(), refused.begin() + c.refused);
    std::string expected;
    for (const std::string& line : text::teachSummary(summary, c.refused, 1.5))
      expected += (expected.empty() ? "" : "\n") + line;
    for (std::size_t i = 0; i < c.shown; ++i) expected += "\n" + refusedLineText(some[i]);
    EXPECT_EQ(teachSummaryMessage(summary, some, 1.5), expected) << c.name;
  }
  EXPECT_NE(teachSummaryMessage(summary, refused, 1.5).find("Строка 50:"), std::string::npos);
  EXPECT_EQ(teachSummaryMessage(summary, refused, 1.5).find("Строка 60:"), std::string::npos);
}

}  // namespace
}  // namespace sobesednik
