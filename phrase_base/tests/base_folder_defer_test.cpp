// Deferred saves: kept in memory, read back by later loads, written each
// once in one step at the commit, or forgotten; and nested locks.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <chrono>
#include <stdexcept>

#include "base_folder.h"
#include "base_names.h"
#include "expect_error.h"
#include "rtf_writer.h"
#include "save_counting_env.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using Lines = std::vector<std::string>;
using testing::TestBase;

using testing::SaveCountingEnv;

class BaseFolderDeferTest : public ::testing::Test {
 protected:
  BaseFolderDeferTest() : env_(new SaveCountingEnv), base_(std::unique_ptr<MemoryEnv>(env_)) {
    base_.writePlain("Words.Dat", {"H", "A^a;"});
    base_.writePlain("W1.Dat", {"w1"});
    base_.writePlain("W2.Dat", {"w2"});
    base_.writePlain("Povtor.Dat", {"p"});
    original_ = {base_.raw("Words.Dat"), base_.raw("W1.Dat"), base_.raw("W2.Dat")};
  }
  BaseFolder& folder() { return base_.folder(); }
  void expectFilesUnchanged(const char* what) {
    EXPECT_EQ(base_.raw("Words.Dat"), original_[0]) << what;
    EXPECT_EQ(base_.raw("W1.Dat"), original_[1]) << what;
    EXPECT_EQ(base_.raw("W2.Dat"), original_[2]) << what;
    EXPECT_EQ(base_.entries(), (Lines{"Povtor.Dat", "W1.Dat", "W2.Dat", "Words.Dat"})) << what;
  }

  SaveCountingEnv* env_;
  TestBase base_;
  Lines original_;
};

TEST_F(BaseFolderDeferTest, SavesStayInMemoryAndLoadsSeeThem) {
  folder().deferSaves();
  LineList phrase;
  LineList povtor;
  LineList memory;
  LineList w2;
  for (int round = 0; round < 3; ++round) {
    folder().load(kWordsDat, phrase);
    phrase.add("K" + std::to_string(round) + "^");
    folder().save(kWordsDat, phrase);
    folder().load(kPovtorDat, povtor);
    EXPECT_EQ(povtor.lines(), Lines{"p"});
    folder().load(kW1Dat, memory);
    memory.add("m" + std::to_string(round));
    folder().save(kW1Dat, memory);
    folder().load(kW2Dat, w2);
    EXPECT_EQ(w2.lines(), Lines{"w2"});
  }
  folder().load(kWordsDat, phrase);
  EXPECT_EQ(phrase.lines(), (Lines{"H", "A^a;", "K0^", "K1^", "K2^"}));
  LineList other;  // another list reads the same latest content
  folder().load(kWordsDat, other);
  EXPECT_EQ(other.lines(), phrase.lines());
  EXPECT_EQ(folder().loadLines(kW1Dat), (Lines{"w1", "m0", "m1", "m2"}));
  EXPECT_EQ(env_->saves, 0);
  expectFilesUnchanged("while deferred");

  folder().commitSaves();
  EXPECT_FALSE(folder().deferring());
  EXPECT_EQ(env_->saves, 3) << "each changed file written once, and the commit's journal";
  EXPECT_EQ(base_.lines("Words.Dat"), (Lines{"H", "A^a;", "K0^", "K1^", "K2^"}));
  EXPECT_EQ(base_.lines("W1.Dat"), (Lines{"w1", "m0", "m1", "m2"}));
  EXPECT_TRUE(base_.raw("W1.Dat").starts_with("{\\rtf1"));
  EXPECT_EQ(base_.raw("W2.Dat"), original_[2]);
  EXPECT_EQ(base_.entries(), (Lines{"Povtor.Dat", "W1.Dat", "W2.Dat", "Words.Dat"}));
}

TEST_F(BaseFolderDeferTest, DroppedSavesLeaveEveryFileAndAreNotReadBack) {
  folder().deferSaves();
  LineList phrase;
  folder().load(kWordsDat, phrase);
  phrase.add("NEW^");
  folder().save(kWordsDat, phrase);
  folder().dropSaves();
  expectFilesUnchanged("dropped");
  folder().load(kWordsDat, phrase);
  EXPECT_EQ(phrase.lines(), (Lines{"H", "A^a;"}));
}

// A file that cannot be written fails the commit before any file is put in
// place: all stay as they were, and no temporary file is left.
TEST_F(BaseFolderDeferTest, FailedCommitChangesNoFile) {
  base_.setMode("W2.Dat", 0444);
  folder().deferSaves();
  LineList phrase;
  LineList memory;
  folder().load(kWordsDat, phrase);
  phrase.add("NEW^");
  folder().save(kWordsDat, phrase);
  folder().load(kW2Dat, memory);
  memory.add("new");
  folder().save(kW2Dat, memory);
  testing::expectBaseFileError([&] { folder().commitSaves(); }, BaseFileError::Kind::kCannotCreate,
                               "Cannot create file Base\\W2.Dat", "read-only W2.Dat");
  EXPECT_FALSE(folder().deferring());
  expectFilesUnchanged("failed commit");
}

// An in-memory file tree whose renames fail from the `failAt`-th on (0:
// none), as when a program is cut off there: what is written stays.
class CutOffEnv : public testing::SaveCountingEnv {
 public:
  Status rename(const std::string& from, const std::string& to) override {
    if (failAt != 0 && ++renames >= failAt)
      return Status::failure(Status::Code::kIoError, from, "cut off");
    return MemoryEnv::rename(from, to);
  }
  int failAt = 0;
  int renames = 0;
};

// A commit of several files cut off at any rename leaves the files all as
// before, or a journal with which the next lock puts them all as after.
TEST(BaseFolderCommitTest, CommitCutOffAtAnyRenameIsCompletedByTheNextLock) {
  for (int failAt = 1; failAt <= 4; ++failAt) {
    auto* env = new CutOffEnv;
    TestBase base{std::unique_ptr<MemoryEnv>(env)};
    base.writePlain("Words.Dat", {"H", "A^a;"});
    base.writePlain("W1.Dat", {"w1"});
    base.writePlain("W2.Dat", {"w2"});
    const Lines entries = base.entries();
    const std::string what = "cut off at rename " + std::to_string(failAt);
    std::vector<std::string> before;
    std::vector<std::string> after;
    {
      BaseFolder folder(base.location(), *env);
      BaseFolder::Lock lock = folder.lock();
      folder.deferSaves();
      LineList lists[3];
      const char* names[] = {"Words.Dat", "W1.Dat", "W2.Dat"};
      const std::string_view systemNames[] = {kWordsDat, kW1Dat, kW2Dat};
      for (int i = 0; i < 3; ++i) {
        before.push_back(base.raw(names[i]));
        folder.load(systemNames[i], lists[i]);
        lists[i].add("new " + std::to_string(i));
        folder.save(systemNames[i], lists[i]);
        after.push_back(writeRtfLines(lists[i].lines()));
      }
      env->failAt = failAt;  // the journal's rename comes first, then the files'
      EXPECT_THROW(folder.commitSaves(), BaseFileError) << what;
      EXPECT_FALSE(folder.deferring()) << what;
    }
    env->failAt = 0;
    {
      BaseFolder next(base.location(), *env);
      BaseFolder::Lock lock = next.lock();
    }
    const std::vector<std::string>& expected = failAt == 1 ? before : after;
    EXPECT_EQ(base.raw("Words.Dat"), expected[0]) << what;
    EXPECT_EQ(base.raw("W1.Dat"), expected[1]) << what;
    EXPECT_EQ(base.raw("W2.Dat"), expected[2]) << what;
    EXPECT_EQ(base.entries(), entries) << what << ": no journal or new file is left";
  }
}

TEST_F(BaseFolderDeferTest, ListChangedAfterItsSaveAndLoadedAgainIsAnError) {
  folder().deferSaves();
  LineList phrase;
  folder().load(kWordsDat, phrase);
  folder().save(kWordsDat, phrase);
  phrase.add("unsaved^");
  EXPECT_THROW(folder().load(kWordsDat, phrase), std::logic_error);
  folder().dropSaves();
}

// A list that holds a deferred save holds that file until the commit: its
// content would be lost if it took in another file.
TEST_F(BaseFolderDeferTest, ListHoldingADeferredSaveTakesInNoOtherFile) {
  folder().deferSaves();
  LineList phrase;
  folder().load(kWordsDat, phrase);
  phrase.add("NEW^");
  folder().save(kWordsDat, phrase);
  EXPECT_THROW(folder().load(kPovtorDat, phrase), std::logic_error) << "load of another file";
  EXPECT_THROW(folder().save(kW1Dat, phrase), std::logic_error) << "save as another file";
  EXPECT_THROW(folder().saveLines(kW2Dat, {"w"}), std::logic_error) << "plain lines";
  folder().commitSaves();
  EXPECT_EQ(base_.lines("Words.Dat"), (Lines{"H", "A^a;", "NEW^"}));
  EXPECT_EQ(base_.lines("W1.Dat"), Lines{"w1"});
  EXPECT_EQ(base_.lines("W2.Dat"), Lines{"w2"});
}

TEST(BaseFolderNestedLockTest, LocksThroughOneObjectNest) {
  for (TestBase::Where where : {TestBase::Where::kMemory, TestBase::Where::kDisk}) {
    TestBase base(where);
    BaseFolder other(base.location(), base.env());
    std::optional<BaseFolder::Lock> outer = base.folder().lock();
    {
      const BaseFolder::Lock inner = base.folder().lock(std::chrono::milliseconds(0));
      EXPECT_TRUE(inner.held());
    }
    EXPECT_THROW(other.lock(std::chrono::milliseconds(0)), BaseFileError)
        << "still locked after the inner lock";
    outer.reset();
    EXPECT_TRUE(other.lock(std::chrono::milliseconds(0)).held());
  }
}

}  // namespace
}  // namespace sobesednik
