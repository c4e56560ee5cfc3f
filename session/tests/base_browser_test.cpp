// The phrase-base window's rows without a toolkit: grouped by file, the
// header line of Words.Dat left out, every line without a search, and a
// search that folds letters as a searcher expects (any case, Ё as Е) and
// finds a text in any part of a line, and a stored input also as shown.
#include "base_browser.h"

#include <gtest/gtest.h>

#include <random>

#include "base_names.h"
#include "cp1251.h"
#include "expect_error.h"
#include "normalize.h"
#include "search_fold.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;

// A row as a line of text: «#Words.Dat 2» for a header, «Words.Dat:1 text».
std::string shown(const BaseBrowser& browser, std::size_t i) {
  const BaseBrowser::Row row = browser.row(i);
  const std::string file(BaseBrowser::files()[row.file].substr(5));
  if (row.header) return "#" + file + " " + std::to_string(row.matches);
  return file + ":" + std::to_string(row.line) + " " + std::string(row.text);
}

std::vector<std::string> rows(const BaseBrowser& browser) {
  std::vector<std::string> all;
  for (std::size_t i = 0; i < browser.rowCount(); ++i) all.push_back(shown(browser, i));
  return all;
}

class BaseBrowserTest : public ::testing::Test {
 protected:
  BaseBrowserTest() {
    lists.words = LineList(cpLines({"Привет", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА^До встречи.;"}));
    lists.w1 = LineList(cpLines({"привет всем", "да"}));
    lists.w2 = LineList(cpLines({"ну"}));
    lists.povtor = LineList(cpLines({"Ты повторяешься."}));
    lists.x = LineList(cpLines({"Не груби."}));
    lists.pause = LineList();
    browser.reset(lists);
  }
  BaseLists lists;
  BaseBrowser browser;
};

TEST_F(BaseBrowserTest, WithoutASearchEveryLineIsARowUnderItsFile) {
  EXPECT_EQ(
      rows(browser),
      cpLines({"#Words.Dat 2", "Words.Dat:1 ПРИВЕТ^Здравствуй!;Хай;",
               "Words.Dat:2 ПОКА^До встречи.;", "#W1.Dat 2", "W1.Dat:0 привет всем", "W1.Dat:1 да",
               "#W2.Dat 1", "W2.Dat:0 ну", "#Povtor.Dat 1", "Povtor.Dat:0 Ты повторяешься.",
               "#X.Dat 1", "X.Dat:0 Не груби.", "#Pause.Dat 0", "#Name.Dat 0"}));
  EXPECT_EQ(browser.lineCount(), 7u);
}

TEST_F(BaseBrowserTest, ASearchFindsATextInAnyPartOfALineLettersFolded) {
  const struct {
    const char* query;
    std::vector<std::string> rows;
  } cases[] = {
      // The header line of Words.Dat holds «Привет» too, and is no row.
      {"привет",
       {"#Words.Dat 1", "Words.Dat:1 ПРИВЕТ^Здравствуй!;Хай;", "#W1.Dat 1",
        "W1.Dat:0 привет всем"}},
      {"ХАЙ", {"#Words.Dat 1", "Words.Dat:1 ПРИВЕТ^Здравствуй!;Хай;"}},
      {"!;х", {"#Words.Dat 1", "Words.Dat:1 ПРИВЕТ^Здравствуй!;Хай;"}},
      {"а",
       {"#Words.Dat 2", "Words.Dat:1 ПРИВЕТ^Здравствуй!;Хай;", "Words.Dat:2 ПОКА^До встречи.;",
        "#W1.Dat 1", "W1.Dat:1 да"}},
      // Every stored input is shown with the full stop it lacks.
      {".",
       {"#Words.Dat 1", "Words.Dat:2 ПОКА^До встречи.;", "#W1.Dat 2", "W1.Dat:0 привет всем",
        "W1.Dat:1 да", "#W2.Dat 1", "W2.Dat:0 ну", "#Povtor.Dat 1", "Povtor.Dat:0 Ты повторяешься.",
        "#X.Dat 1", "X.Dat:0 Не груби."}},
      {"нигде", {}},
      {"ПрИвЕт ВСЕМ.", {"#W1.Dat 1", "W1.Dat:0 привет всем"}},
      {"Да.", {"#W1.Dat 1", "W1.Dat:1 да"}},
      {"Ну.", {"#W2.Dat 1", "W2.Dat:0 ну"}},
      {"ПОВТОРЯЕШЬСЯ..", {}},
  };
  for (const auto& c : cases) {
    browser.search(cp(c.query));
    EXPECT_EQ(rows(browser), cpLines(c.rows)) << c.query;
  }
  browser.search("");
  EXPECT_EQ(browser.rowCount(), 14u) << "an empty search";
}

TEST_F(BaseBrowserTest, FindsTheRowOfALineAndKeepsTheSearchAcrossAReset) {
  browser.search(cp("да"));
  EXPECT_EQ(browser.rowOf(1, 1), std::optional<std::size_t>(1)) << "W1.Dat:1";
  EXPECT_EQ(browser.rowOf(1, 0), std::nullopt) << "a line not found";
  lists.w1.add(cp("да уж"));
  browser.reset(lists);
  EXPECT_EQ(rows(browser), cpLines({"#W1.Dat 2", "W1.Dat:1 да", "W1.Dat:2 да уж"}));
  browser.search("");
  EXPECT_EQ(browser.rowOf(0, 2), std::optional<std::size_t>(2)) << "Words.Dat:2";
  EXPECT_EQ(browser.rowOf(0, 0), std::nullopt) << "the header line";
}

// Released, the browser lists nothing and searches nothing; the next reset
// lists the files again with the last search.
TEST_F(BaseBrowserTest, ReleasedListsNothingUntilTheNextReset) {
  browser.search(cp("да"));
  const std::vector<std::string> found = rows(browser);
  browser.release();
  EXPECT_EQ(browser.rowCount(), 0u);
  EXPECT_EQ(browser.lineCount(), 0u);
  EXPECT_EQ(browser.rowOf(1, 1), std::nullopt);
  EXPECT_EQ(browser.query(), cp("да"));
  browser.reset(lists);
  EXPECT_EQ(rows(browser), found);
  browser.release();
  browser.search(cp("нет"));
  EXPECT_EQ(browser.lineCount(), 0u) << "a search over nothing finds nothing";
}

// Many lines of a few letters, so that a text stands in many places, also
// across the ends of lines, which must not count: every search finds exactly
// the lines that hold it, as a line-by-line search does.
TEST_F(BaseBrowserTest, ASearchTakesLatinLettersInAnyCaseAndYoForYe) {
  lists.x = LineList(cpLines({"Hello, ёжик!", "ЕЖИК"}));
  browser.reset(lists);
  const struct {
    const char* query;
    std::vector<std::string> rows;
  } cases[] = {
      {"hello", {"#X.Dat 1", "X.Dat:0 Hello, ёжик!"}},
      {"HELLO, Ё", {"#X.Dat 1", "X.Dat:0 Hello, ёжик!"}},
      {"ежик", {"#X.Dat 2", "X.Dat:0 Hello, ёжик!", "X.Dat:1 ЕЖИК"}},
      {"ЁЖИК", {"#X.Dat 2", "X.Dat:0 Hello, ёжик!", "X.Dat:1 ЕЖИК"}},
  };
  for (const auto& c : cases) {
    browser.search(cp(c.query));
    EXPECT_EQ(rows(browser), cpLines(c.rows)) << c.query;
  }
}

TEST(BaseBrowserSearchTest, FindsWhatALineByLineSearchFinds) {
  std::mt19937 random(17);
  const std::string letters = cp("абАБёЕaB ;^.,!");
  auto text = [&](std::size_t length) {
    std::string made;
    for (std::size_t i = 0; i < length; ++i) made += letters[random() % letters.size()];
    return made;
  };
  std::vector<std::string> w1;
  for (int i = 0; i < 2000; ++i) w1.push_back(text(random() % 40));
  BaseLists lists;
  lists.w1 = LineList(w1);
  BaseBrowser browser;
  browser.reset(lists);
  for (int q = 0; q < 200; ++q) {
    const std::string query = text(1 + random() % 5);
    browser.search(query);
    std::vector<std::size_t> expected;
    // A stored input is found as stored and as the transcript shows it.
    const std::string probe = searchFold(query);
    for (std::size_t i = 0; i < w1.size(); ++i)
      if (searchFold(w1[i]).find(probe) != std::string::npos ||
          searchFold(normalizePhrase(w1[i])).find(probe) != std::string::npos)
        expected.push_back(i);
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < browser.rowCount(); ++i)
      if (!browser.row(i).header) found.push_back(browser.row(i).line);
    ASSERT_EQ(found, expected) << "query «" << cp1251ToUtf8(query) << "»";
  }
}

}  // namespace
}  // namespace sobesednik
