/*
 * Tests when BaseBuffer reads a Base file again and when it trusts what it already holds, counting
 * opens and reads through a CountingIo on W1.Dat. Most files are dated back a minute, since a file
 * written just now is read on every load. Each test loads through a Windows-style path and checks
 * the reads counted, the line count or the lines.
 */
#include "base_buffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "base_file_error.h"
#include "counting_io.h"
#include "test_support.h"

namespace sobesednik {
namespace {

using testing::cpLines;

class BaseBufferTest : public testing::BaseFolderTest {
 protected:
  // Dates the file back, as if it had been written a minute ago.
  void age(const std::string& file) {
    // Dating the file back makes it look older than a file written just now, so the buffer may
    // keep its earlier read.
    const auto path = folder_ / "Base" / file;
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) - std::chrono::minutes(1));
  }
  // Replaces the file by a new one, as an editor saves it.
  void replace(const std::string& file, const std::vector<std::string>& utf8Lines) {
    // Renaming a new file over the old one gives the path another file rather than new bytes in
    // the same file.
    writeBase(file + ".new", utf8Lines);
    std::filesystem::rename(folder_ / "Base" / (file + ".new"), folder_ / "Base" / file);
  }

  testing::CountingIo io{"W1.Dat"};
  BaseBuffer buffer{io};
};

TEST_F(BaseBufferTest, UnchangedFileIsOpenedButNotReadAgain) {
  writeBase("W1.Dat", {"а", "б"});
  age("W1.Dat");
  buffer.load("Base\\W1.Dat");
  const int readsAfterFirst = io.reads;
  buffer.load("Base\\W1.Dat");
  // The lowercase path reaches the same file: three opens, but no read after the first load.
  buffer.load("Base\\w1.dat");  // the same file by another spelling
  EXPECT_EQ(io.loads, 3);
  EXPECT_EQ(io.reads, readsAfterFirst);
  EXPECT_EQ(buffer.count(), 2u);
}

TEST_F(BaseBufferTest, OwnSaveIsNotReadBack) {
  writeBase("W1.Dat", {"а"});
  buffer.load("Base\\W1.Dat");
  buffer.add("b");
  buffer.save("Base\\W1.Dat");
  const int readsAfterSave = io.reads;
  buffer.load("Base\\W1.Dat");
  EXPECT_EQ(io.reads, readsAfterSave);
  EXPECT_EQ(buffer.count(), 2u);
  // The file holds the line loaded and the one added, in order.
  EXPECT_EQ(readBase("W1.Dat"), (std::vector<std::string>{"\xE0", "b"}));
}

TEST_F(BaseBufferTest, ChangesByOthersAreSeen) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> expected;
  } cases[] = {
      {"replaced by rename, same size",
       [&] {
         // Both lines are as long as the originals, so the file keeps its size.
         replace("W1.Dat", {"в", "г"});
       },
       {"в", "г"}},
      {"rewritten in place", [&] { writeBase("W1.Dat", {"д"}); }, {"д"}},
      {"rewritten in place and dated back, other size",
       [&] {
         writeBase("W1.Dat", {"е", "ж", "з"});
         age("W1.Dat");
       },
       {"е", "ж", "з"}},
  };
  for (const Case& c : cases) {
    writeBase("W1.Dat", {"а", "б"});
    age("W1.Dat");
    buffer.load("Base\\W1.Dat");
    c.change();
    buffer.load("Base\\W1.Dat");
    EXPECT_EQ(buffer.count(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(buffer.line(i), cpLines(c.expected)[i]) << c.name << ", line " << i;
  }
}

TEST_F(BaseBufferTest, ChangedBufferIsLoadedAgain) {
  writeBase("W1.Dat", {"а"});
  age("W1.Dat");
  buffer.load("Base\\W1.Dat");
  buffer.add("x");
  // The unsaved add makes the buffer differ from the file, so the load reads the file again and
  // the count is back to 1.
  buffer.load("Base\\W1.Dat");
  EXPECT_EQ(buffer.count(), 1u);
  buffer.remove(0);
  // Removing the only line is a change as well, so the file's line comes back.
  buffer.load("Base\\W1.Dat");
  EXPECT_EQ(buffer.count(), 1u);
}

TEST_F(BaseBufferTest, RemovedFileFailsAndKeepsTheContent) {
  writeBase("W1.Dat", {"а"});
  age("W1.Dat");
  buffer.load("Base\\W1.Dat");
  removeBase("W1.Dat");
  try {
    buffer.load("Base\\W1.Dat");
    FAIL() << "no error";
  } catch (const BaseFileError& e) {
    EXPECT_STREQ(e.what(), "Cannot open file Base\\W1.Dat");
  }
  // The failed load leaves the earlier line in place.
  EXPECT_EQ(buffer.count(), 1u);
}

TEST_F(BaseBufferTest, RecentlyWrittenFileIsReadEveryTime) {
  writeBase("W1.Dat", {"а"});
  // Not dated back, so the file counts as just written and the second load reads it again.
  buffer.load("Base\\W1.Dat");
  const int readsAfterFirst = io.reads;
  buffer.load("Base\\W1.Dat");
  EXPECT_GT(io.reads, readsAfterFirst);
}

}  // namespace
}  // namespace sobesednik
