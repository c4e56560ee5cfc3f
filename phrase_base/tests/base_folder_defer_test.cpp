// Deferred saves: kept in memory, read back by later loads, written each
// once in one step at the commit, or forgotten; and nested locks.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <chrono>
#include <stdexcept>

#include "base_folder.h"
#include "base_names.h"
#include "expect_error.h"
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
  EXPECT_EQ(env_->saves, 2) << "each changed file written once";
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
