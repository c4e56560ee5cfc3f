#include "line_list.h"

#include "base_file_error.h"
#include "base_names.h"
#include "temp_dir.h"

#include <algorithm>
#include <optional>
#include <random>
#include <stdexcept>

namespace sobesednik {
namespace {

using LineListTest = testing::TempDirTest;
using Lines = std::vector<std::string>;

TEST_F(LineListTest, LineAtOrBeyondCountIsEmpty) {
  LineList list;
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(list.line(0), "");
  list.add("a");
  EXPECT_EQ(list.line(0), "a");
  EXPECT_EQ(list.line(1), "");
  EXPECT_EQ(list.line(1000000), "");
}

TEST_F(LineListTest, AddGoesAfterTheLastLineWhetherOrNotTheFileEndedWithABreak) {
  const struct {
    const char* name;
    std::string file;
    Lines expected;
  } cases[] = {
      {"last line without break", "a\r\nb", {"a", "b", "new"}},
      {"last line with break", "a\r\nb\r\n", {"a", "b", "new"}},
      {"two final breaks keep the empty line", "a\r\n\r\n", {"a", "", "new"}},
      {"empty file", "", {"new"}},
  };
  for (const auto& c : cases) {
    writeFile("Base/W1.Dat", c.file);
    LineList list;
    folder.load(kW1Dat, list);
    list.add("new");
    EXPECT_EQ(list.lines(), c.expected) << c.name;
    folder.save(kW1Dat, list);
    LineList reloaded;
    folder.load(kW1Dat, reloaded);
    EXPECT_EQ(reloaded.lines(), c.expected) << c.name;
  }
}

TEST_F(LineListTest, RemoveMovesLaterLinesUp) {
  LineList list;
  for (const char* s : {"0", "1", "2", "3"}) list.add(s);
  list.remove(1);
  EXPECT_EQ(list.lines(), (Lines{"0", "2", "3"}));
  list.remove(2);
  EXPECT_EQ(list.lines(), (Lines{"0", "2"}));
  list.remove(2);  // beyond count: nothing
  EXPECT_EQ(list.lines(), (Lines{"0", "2"}));
  list.clear();
  EXPECT_EQ(list.count(), 0u);
}

TEST_F(LineListTest, ReplaceKeepsEveryOtherLineInPlace) {
  LineList list(Lines{"0", "1", "2"});
  const std::uint64_t before = list.version();
  list.replace(1, "one");
  EXPECT_EQ(list.lines(), (Lines{"0", "one", "2"}));
  EXPECT_NE(list.version(), before);
  list.replace(3, "beyond");  // beyond count: nothing
  EXPECT_EQ(list.lines(), (Lines{"0", "one", "2"}));
  EXPECT_THROW(list.replace(0, "a\nb"), std::invalid_argument);
  EXPECT_EQ(list.lines(), (Lines{"0", "one", "2"}));
}

TEST_F(LineListTest, FailedLoadKeepsThePreviousContent) {
  LineList list;
  list.add("kept");
  EXPECT_THROW(folder.load(kXDat, list), BaseFileError);
  EXPECT_EQ(list.lines(), Lines{"kept"});
}

TEST_F(LineListTest, LongLinesStayWhole) {
  // A key line with thousands of replies, far wider than any on-screen buffer.
  std::string line = "\xCA\xCB\xDE\xD7^";
  for (int i = 0; i < 20000; ++i) line += "\xce\xf2\xe2\xe5\xf2 " + std::to_string(i) + ";";
  writeFile("Base/Words.Dat", "header\r\n" + line + "\r\nNEXT^x;\r\n");
  LineList list;
  folder.load(kWordsDat, list);
  ASSERT_EQ(list.count(), 3u);
  EXPECT_EQ(list.line(1), line);
  std::string extended = list.line(1) + "\xc5\xf9\xb8.;";
  list.remove(1);
  list.add(extended);
  folder.save(kWordsDat, list);
  LineList reloaded;
  folder.load(kWordsDat, reloaded);
  EXPECT_EQ(reloaded.lines(), (Lines{"header", "NEXT^x;", extended}));
}

// Random adds, removes and replaces anywhere, with the free places of removed lines
// dropped from time to time, against a plain vector; reads by line number,
// by holds() and by findLine().
TEST(LineListModelTest, AddsRemovesAndReplacesAsAPlainVector) {
  std::mt19937 random(12345);
  for (const std::size_t start : {0u, 1u, 5u, 3000u}) {
    Lines model;
    for (std::size_t i = 0; i < start; ++i) model.push_back("s" + std::to_string(i));
    LineList list(model);
    for (int step = 0; step < 20000; ++step) {
      const unsigned what = random() % 10;
      if (what < 4 || model.empty()) {
        const std::string text = "a" + std::to_string(step);
        model.push_back(text);
        list.add(text);
      } else if (what < 7) {
        const std::size_t i = random() % (model.size() + 1);
        if (i < model.size()) model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        list.remove(i);
      } else if (what < 8) {
        // A line put in place of another, often one that stands elsewhere too.
        const std::size_t i = random() % (model.size() + 1);
        const std::string text =
            random() % 2 ? model[random() % model.size()] : "r" + std::to_string(step);
        if (i < model.size()) model[i] = text;
        list.replace(i, text);
      } else if (what < 9) {
        const std::size_t i = random() % model.size();
        ASSERT_EQ(list.line(i), model[i]) << "start " << start << ", step " << step;
      } else {
        // A line that may stand anywhere, or nowhere, from a random line on.
        const std::string text = random() % 2 ? model[random() % model.size()] : "none";
        const std::size_t first = random() % (model.size() + 1);
        const auto at =
            std::find(model.begin() + static_cast<std::ptrdiff_t>(first), model.end(), text);
        ASSERT_EQ(list.holds(text, first), at != model.end())
            << "start " << start << ", step " << step;
        // The same line read one after another, as the line-by-line searches do.
        const std::optional<std::size_t> expected =
            at == model.end()
                ? std::nullopt
                : std::optional<std::size_t>(static_cast<std::size_t>(at - model.begin()));
        ASSERT_EQ(list.findLine(first, [&](std::string_view line) { return line == text; }),
                  expected)
            << "start " << start << ", step " << step << ", findLine";
      }
      ASSERT_EQ(list.count(), model.size()) << "start " << start << ", step " << step;
      if (step % 3001 == 0) {
        ASSERT_EQ(list.lines(), model) << "start " << start;
      }
    }
    ASSERT_EQ(list.line(model.size()), "");
    ASSERT_EQ(list.lines(), model) << "start " << start;
  }
}

// No file could give back a line that holds a line break, so the list takes
// none: a programming error, refused before anything changes.
TEST_F(LineListTest, RefusesLinesWithLineBreaks) {
  for (const char* text : {"a\rb", "a\nb", "\r", "\n", "ab\r\n"}) {
    LineList list;
    list.add("kept");
    EXPECT_THROW(list.add(text), std::invalid_argument) << ::testing::PrintToString(text);
    EXPECT_THROW(LineList({"x", text}), std::invalid_argument) << ::testing::PrintToString(text);
    EXPECT_EQ(list.lines(), Lines{"kept"});
  }
}

// Every line that the list can hold reads back as saved, whatever its bytes.
TEST_F(LineListTest, EveryByteButLineBreaksReadsBackAsSaved) {
  LineList list;
  for (int c = 0; c < 256; ++c) {
    if (c == '\r' || c == '\n') continue;
    list.add(std::string("a") + static_cast<char>(c) + "b");
    list.add(std::string(1, static_cast<char>(c)));
  }
  std::filesystem::create_directory(at("Base"));
  folder.save(kW2Dat, list);
  LineList reloaded;
  folder.load(kW2Dat, reloaded);
  EXPECT_EQ(reloaded.lines(), list.lines());
}

}  // namespace
}  // namespace sobesednik
