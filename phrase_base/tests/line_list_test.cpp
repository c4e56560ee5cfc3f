#include "line_list.h"

#include "base_file_error.h"
#include "base_names.h"
#include "temp_dir.h"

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
    list.load(kW1Dat);
    list.add("new");
    EXPECT_EQ(list.lines(), c.expected) << c.name;
    list.save(kW1Dat);
    LineList reloaded;
    reloaded.load(kW1Dat);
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

TEST_F(LineListTest, FailedLoadKeepsThePreviousContent) {
  LineList list;
  list.add("kept");
  EXPECT_THROW(list.load(kXDat), BaseFileError);
  EXPECT_EQ(list.lines(), Lines{"kept"});
}

TEST_F(LineListTest, LongLinesStayWhole) {
  // A key line with thousands of replies, far wider than any on-screen buffer.
  std::string line = "\xCA\xCB\xDE\xD7^";
  for (int i = 0; i < 20000; ++i) line += "\xce\xf2\xe2\xe5\xf2 " + std::to_string(i) + ";";
  writeFile("Base/Words.Dat", "header\r\n" + line + "\r\nNEXT^x;\r\n");
  LineList list;
  list.load(kWordsDat);
  ASSERT_EQ(list.count(), 3u);
  EXPECT_EQ(list.line(1), line);
  std::string extended = list.line(1) + "\xc5\xf9\xb8.;";
  list.remove(1);
  list.add(extended);
  list.save(kWordsDat);
  LineList reloaded;
  reloaded.load(kWordsDat);
  EXPECT_EQ(reloaded.lines(), (Lines{"header", "NEXT^x;", extended}));
}

}  // namespace
}  // namespace sobesednik
