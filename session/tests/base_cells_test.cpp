// The cells of the phrase-base window's rows and the row chosen after a
// change, over a small base in a BaseBrowser.
#include "base_cells.h"

#include <gtest/gtest.h>

#include "cp1251.h"
#include "expect_error.h"

namespace sobesednik {
namespace {

using testing::cpLines;

class BaseCellsTest : public ::testing::Test {
 protected:
  BaseCellsTest() {
    BaseLists lists;
    lists.words =
        LineList(cpLines({"Привет", "ПРИВЕТ^Здравствуй!;Хай;", "^ОЙ^Ой-ой;", "без ключа"}));
    lists.w1 = LineList(cpLines({"привет^всем"}));
    browser.reset(lists);
  }
  BaseBrowser browser;
};

TEST_F(BaseCellsTest, HeaderRowsKeyLinesAndOtherLines) {
  struct Case {
    std::size_t row;
    BaseCells cells;
  } cases[] = {
      {0, {"Words.Dat — строк: 3", "", ""}},
      {1, {"2", "ПРИВЕТ", "Здравствуй!;Хай;"}},
      // The key delimiter is the first "^" after the first character.
      {2, {"3", "^ОЙ", "Ой-ой;"}},
      {3, {"4", "", "без ключа"}},
      {4, {"W1.Dat — строк: 1", "", ""}},
      // Only Words.Dat has keys.
      {5, {"1", "", "привет^всем"}},
  };
  for (const Case& c : cases) {
    const BaseCells cells = baseCells(browser, c.row);
    EXPECT_EQ(cells.line, c.cells.line) << "row " << c.row;
    EXPECT_EQ(cells.key, c.cells.key) << "row " << c.row;
    EXPECT_EQ(cells.text, c.cells.text) << "row " << c.row;
  }
}

TEST_F(BaseCellsTest, RowAfterChangeStaysOrMovesToTheNearestLine) {
  // Rows: 0 #Words, 1-3 lines, 4 #W1, 5 line, 6 #W2, 7 #Povtor, 8 #X, 9 #Pause,
  // 10 #Name.
  ASSERT_EQ(browser.rowCount(), 11u);
  struct Case {
    std::optional<std::size_t> chosen;
    std::optional<std::size_t> again;
  } cases[] = {
      {std::nullopt, std::nullopt}, {0, 1}, {2, 2}, {4, 5}, {5, 5}, {9, 10}, {10, 10}, {42, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rowAfterChange(browser, c.chosen), c.again)
        << "chosen " << (c.chosen ? std::to_string(*c.chosen) : "none");

  browser.search(*utf8ToCp1251("нет такого"));
  EXPECT_EQ(rowAfterChange(browser, 3), std::nullopt) << "no row left";
}

}  // namespace
}  // namespace sobesednik
