// A load into a list that still holds the file as it stands reads nothing;
// every change made by another program is seen, also one made while the file
// is being read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "base_folder.h"
#include "expect_error.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using testing::cpLines;

// Counts the reads and can change the file right after the first read
// call has taken its bytes.
class WatchedEnv : public EnvWrapper {
 public:
  WatchedEnv() : EnvWrapper(defaultEnv()) {}

  Status newReadableFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    Status status = EnvWrapper::newReadableFile(path, file);
    if (status.ok()) *file = std::make_unique<Watched>(*this, std::move(*file));
    return status;
  }

  int reads = 0;
  std::function<void()> duringRead;

 private:
  class Watched : public ReadableFileWrapper {
   public:
    Watched(WatchedEnv& env, std::unique_ptr<ReadableFile> file)
        : ReadableFileWrapper(std::move(file)), env_(env) {}
    Status read(char* buffer, std::size_t size, std::size_t* got) override {
      ++env_.reads;
      Status status = ReadableFileWrapper::read(buffer, size, got);
      if (env_.duringRead) {
        auto change = std::move(env_.duringRead);
        env_.duringRead = nullptr;
        change();
      }
      return status;
    }

   private:
    WatchedEnv& env_;
  };
};

class BaseFolderReuseTest : public ::testing::Test {
 protected:
  // Dates the file back, as if it had been written a minute ago.
  void age(const std::string& file) {
    const std::filesystem::path path = base.path(file);
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) - std::chrono::minutes(1));
  }
  void write(const std::string& file, const std::vector<std::string>& utf8Lines) {
    base.writePlain(file, cpLines(utf8Lines));
  }
  // Replaces the file by a new one, as an editor saves it.
  void replace(const std::string& file, const std::vector<std::string>& utf8Lines) {
    write(file + ".new", utf8Lines);
    std::filesystem::rename(base.path(file + ".new"), base.path(file));
  }

  testing::TestBase base{testing::TestBase::Where::kDisk};
  WatchedEnv env;
  BaseFolder folder{base.location(), env};
  LineList list;
};

TEST_F(BaseFolderReuseTest, UnchangedFileIsOpenedButNotReadAgain) {
  write("W1.Dat", {"а", "б"});
  age("W1.Dat");
  folder.load("Base\\W1.Dat", list);
  const int readsAfterFirst = env.reads;
  folder.load("Base\\W1.Dat", list);
  folder.load("Base\\w1.dat", list);  // the same file by another spelling
  EXPECT_EQ(env.reads, readsAfterFirst);
  EXPECT_EQ(list.lines(), cpLines({"а", "б"}));
  base.remove("W1.Dat");
  testing::expectBaseFileError([&] { folder.load("Base\\W1.Dat", list); },
                               BaseFileError::Kind::kCannotOpen, "Cannot open file Base\\W1.Dat",
                               "removed");
  EXPECT_EQ(list.lines(), cpLines({"а", "б"})) << "a failed load keeps the content";
}

TEST_F(BaseFolderReuseTest, OwnSaveIsNotReadBack) {
  write("W1.Dat", {"а"});
  folder.load("Base\\W1.Dat", list);
  list.add("b");
  folder.save("Base\\W1.Dat", list);
  const int readsAfterSave = env.reads;
  folder.load("Base\\W1.Dat", list);
  EXPECT_EQ(env.reads, readsAfterSave);
  EXPECT_EQ(base.lines("W1.Dat"), (std::vector<std::string>{"\xE0", "b"}));
}

TEST_F(BaseFolderReuseTest, ChangesAreSeen) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> expected;
  } cases[] = {
      {"replaced by rename, same size",
       [&] {
         replace("W1.Dat", {"в", "г"});
       },
       {"в", "г"}},
      {"rewritten in place", [&] { write("W1.Dat", {"д"}); }, {"д"}},
      {"rewritten in place and dated back, other size",
       [&] {
         write("W1.Dat", {"е", "ж", "з"});
         age("W1.Dat");
       },
       {"е", "ж", "з"}},
      {"list changed since", [&] { list.add("x"); }, {"а", "б"}},
      {"line removed from the list", [&] { list.remove(0); }, {"а", "б"}},
  };
  for (const Case& c : cases) {
    write("W1.Dat", {"а", "б"});
    age("W1.Dat");
    folder.load("Base\\W1.Dat", list);
    c.change();
    folder.load("Base\\W1.Dat", list);
    EXPECT_EQ(list.lines(), cpLines(c.expected)) << c.name;
  }
}

TEST_F(BaseFolderReuseTest, RecentlyWrittenFileIsReadEveryTime) {
  write("W1.Dat", {"а"});
  folder.load("Base\\W1.Dat", list);
  const int readsAfterFirst = env.reads;
  folder.load("Base\\W1.Dat", list);
  EXPECT_GT(env.reads, readsAfterFirst);
}

// The identity that a load remembers is that of the bytes it read, taken
// from the same open file before and after the read: a file written in
// place while it is read is read again at the next load, even when it is
// dated back.
TEST_F(BaseFolderReuseTest, ChangeDuringTheReadIsNeverTakenForTheBytesRead) {
  write("W1.Dat", {"а"});
  age("W1.Dat");
  env.duringRead = [&] {
    write("W1.Dat", {"б", "в"});
    age("W1.Dat");
  };
  folder.load("Base\\W1.Dat", list);  // what it holds now is a mix of both
  folder.load("Base\\W1.Dat", list);
  EXPECT_EQ(list.lines(), cpLines({"б", "в"}));
}

}  // namespace
}  // namespace sobesednik
