/*
 * Checks how a Words.Dat line is read. findKeyDelimiter finds the caret that ends the key,
 * hasReplies and learningKey read either side of it, and replyAt cuts out the r-th reply, counted
 * from 1, given that delimiter.
 */
#include "key_line.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace sobesednik {
namespace {

using testing::cp;
constexpr std::size_t npos = std::string_view::npos;

// The delimiter is the first caret at position 1 or later, so a leading caret belongs to the key
// and a lone caret gives none. hasReplies needs anything after the delimiter, even another caret.
TEST(KeyLineTest, DelimiterKeyAndReplies) {
  struct Case {
    const char* name;
    const char* line;
    std::size_t delimiter;
    bool hasReplies;
    const char* learningKey;  // nullptr: the line has no key
  } cases[] = {
      {"well formed", "ПРИВЕТ^Привет!;Здравствуй.;", 6, true, "ПРИВЕТ"},
      {"no replies", "ПРИВЕТ^", 6, false, "ПРИВЕТ"},
      {"caret first belongs to the key", "^А^Б;", 2, true, "^А"},
      {"lone caret", "^", npos, false, nullptr},
      {"no caret: no key", "ПРИВЕТ", npos, false, nullptr},
      {"empty line", "", npos, false, nullptr},
      {"two carets: the first after position 1", "А^Б^", 1, true, "А"},
      {"key with ;", "А;Б^В;", 3, true, "А;Б"},
  };
  for (const Case& c : cases) {
    const std::string line = cp(c.line);
    EXPECT_EQ(findKeyDelimiter(line), c.delimiter) << c.name;
    EXPECT_EQ(hasReplies(line), c.hasReplies) << c.name;
    if (c.learningKey == nullptr) {
      EXPECT_EQ(learningKey(line), std::nullopt) << c.name;
    } else {
      EXPECT_EQ(learningKey(line), cp(c.learningKey)) << c.name;
    }
  }
}

// Reply 1 starts after the delimiter. The expected "Б^В" shows that, for r above 1, the reply
// starts after the (r - 1)-th ; of the whole line, key included. A reply ends at the next ; past
// its first character, or at the line's end.
TEST(KeyLineTest, ReplyAtEachDraw) {
  struct Case {
    const char* name;
    const char* line;
    std::size_t r;
    const char* reply;
  } cases[] = {
      {"first of two", "ПРИВЕТ^Привет!;Здравствуй.;", 1, "Привет!"},
      {"second of two", "ПРИВЕТ^Привет!;Здравствуй.;", 2, "Здравствуй."},
      {"key with ;, r = 1", "А;Б^В;", 1, "В"},
      {"key with ;, r = 2 starts in the key", "А;Б^В;", 2, "Б^В"},
      {"no final ; runs to the end", "ДА^Ага", 1, "Ага"},
      {"last reply without ;", "ДА^Ага;Угу", 2, "Угу"},
      {"reply starting with ; keeps it", "ДА^;Х;", 1, ";Х"},
      {"caret inside a reply", "А^Б^В;", 1, "Б^В"},
      {"trailing spaces kept", "А^ну  ;", 1, "ну  "},
      {"key line with caret first", "^А^Б;", 1, "Б"},
  };
  for (const Case& c : cases) {
    const std::string line = cp(c.line);
    EXPECT_EQ(replyAt(line, findKeyDelimiter(line), c.r), cp(c.reply)) << c.name;
  }
}

}  // namespace
}  // namespace sobesednik
