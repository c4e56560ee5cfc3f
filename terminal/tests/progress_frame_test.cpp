// The progress line of a teach laid out for terminals of every width.
#include "progress_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "text_width.h"

namespace sobesednik {
namespace {

TEST(TextWidth, CountsCharactersNotBytes) {
  struct Case {
    const char* text;
    std::size_t width;
  } cases[] = {
      {"", 0}, {"abc", 3}, {"строк", 5}, {"«-» —", 5}, {"осталось 8 с", 12}, {"😀", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(textWidth(c.text), c.width) << c.text;
}

// "[" `filled` "#" and `empty` "." "] " `numbers`.
std::string bar(std::size_t filled, std::size_t empty, const std::string& numbers) {
  return "[" + std::string(filled, '#') + std::string(empty, '.') + "] " + numbers;
}

TEST(ProgressFrame, FitsEveryWidthAndKeepsTheNumbersWhole) {
  const TeachJob::Progress small{4, 10, 2, 3};
  const std::string smallNumbers = "4/10 строк, 2 строк/с, осталось 3 с";  // 35 characters
  const TeachJob::Progress large{500'000, 1'000'000, 122'323, 4};
  const std::string largeNumbers = "500000/1000000 строк, 122323 строк/с, осталось 4 с";  // 50
  struct Case {
    std::size_t columns;
    const TeachJob::Progress& progress;
    std::string frame;
  } cases[] = {
      {20, small, smallNumbers},             // the numbers alone, wider than the terminal
      {40, small, smallNumbers},             // room for 1 character of bar: none
      {48, small, smallNumbers},             // room for 9
      {49, small, bar(4, 6, smallNumbers)},  // room for 10: the narrowest bar
      {50, small, bar(4, 7, smallNumbers)},
      {80, small, bar(12, 18, smallNumbers)},
      {200, small, bar(12, 18, smallNumbers)},
      {20, large, largeNumbers},
      {40, large, largeNumbers},
      {80, large, bar(13, 13, largeNumbers)},  // 79 characters: the full bar would wrap
      {200, large, bar(15, 15, largeNumbers)},
  };
  for (const Case& c : cases) {
    const std::string name =
        std::to_string(c.columns) + " columns, " + std::to_string(c.progress.total) + " lines";
    const std::string frame = progressFrame(c.columns, c.progress);
    EXPECT_EQ(frame, c.frame) << name;
    if (frame.starts_with("[")) {
      EXPECT_LT(textWidth(frame), c.columns) << name;
    }
  }
}

TEST(ProgressFrame, BarFillsWithTheLinesDone) {
  struct Case {
    std::size_t done;
    std::size_t total;
    std::size_t filled;
  } cases[] = {
      {0, 10, 0}, {1, 10, 3}, {9, 10, 27}, {10, 10, 30}, {0, 0, 30}, {999'999, 1'000'000, 29},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.done) + "/" + std::to_string(c.total);
    const std::string frame = progressFrame(200, TeachJob::Progress{c.done, c.total, 0, 0});
    EXPECT_EQ(frame.substr(0, kBarWidth + 2),
              "[" + std::string(c.filled, '#') + std::string(kBarWidth - c.filled, '.') + "]")
        << name;
  }
}

// The width of a frame never exceeds what it must hold, however the numbers
// grow, on any terminal from 1 to 120 columns.
TEST(ProgressFrame, NeverWiderThanTheTerminalWhenTheNumbersFit) {
  for (std::size_t total : {1ul, 999ul, 123'456ul, 10'000'000ul}) {
    const TeachJob::Progress progress{total / 3, total, 98'765.4, 12'345};
    const std::size_t numbers = textWidth(progressFrame(1, progress));
    for (std::size_t columns = 1; columns <= 120; ++columns) {
      const std::size_t width = textWidth(progressFrame(columns, progress));
      if (numbers < columns) {
        EXPECT_LT(width, columns) << total << " lines, " << columns << " columns";
      } else {
        EXPECT_EQ(width, numbers) << total << " lines, " << columns << " columns";
      }
    }
  }
}

}  // namespace
}  // namespace sobesednik
