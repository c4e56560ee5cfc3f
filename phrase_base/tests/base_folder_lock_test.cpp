// The lock of a Base folder: exclusive between folder objects and processes,
// freed when its holder ends, taken on the folder itself; and saving in
// place in a folder that refuses new files.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

#include "base_folder.h"
#include "base_names.h"
#include "expect_error.h"
#include "pausing_env.h"
#include "test_base.h"
#include "wait_interrupted.h"

namespace sobesednik {
namespace {

using std::chrono::milliseconds;
using testing::expectBaseFileError;
using testing::PausingEnv;
using testing::TestBase;

const std::string kBusy = BaseFileError(BaseFileError::Kind::kBusy, "").what();

TEST(BaseFolderLockTest, ExcludesAnotherFolderObjectUntilReleased) {
  for (TestBase::Where where : {TestBase::Where::kMemory, TestBase::Where::kDisk}) {
    TestBase base(where);
    BaseFolder other(base.location(), base.env());
    std::optional<BaseFolder::Lock> held = base.folder().lock();
    ASSERT_TRUE(held->held());
    expectBaseFileError([&] { other.lock(milliseconds(0)); }, BaseFileError::Kind::kBusy, kBusy,
                        "held by another object");
    expectBaseFileError([&] { other.lock(milliseconds(30)); }, BaseFileError::Kind::kBusy, kBusy,
                        "held past the wait");
    EXPECT_TRUE(base.entries().empty()) << "the lock adds no file to the folder";
    held.reset();
    EXPECT_TRUE(other.lock(milliseconds(0)).held());
  }
}

TEST(BaseFolderLockTest, WaitEndsAtItsLimitOnTheEnvClock) {
  TestBase base(TestBase::Where::kMemory);
  BaseFolder other(base.location(), base.env());
  const BaseFolder::Lock held = base.folder().lock();
  EXPECT_THROW(other.lock(milliseconds(2000)), BaseFileError);
  EXPECT_EQ(base.memory()->waited(), milliseconds(2000));
}

// A wait watched by an interrupt flag tries the lock after pauses that grow
// from 5 ms to 50 ms, and ends when the flag is true: with WaitInterrupted,
// holding nothing, whether the wait has a limit or none.
TEST(BaseFolderLockTest, InterruptFlagEndsAWait) {
  struct Case {
    const char* name;
    std::optional<milliseconds> wait;
    std::size_t interruptAt;  // the pause after which the flag is set; 0: set before
    std::vector<long> pauses;
  } cases[] = {
      {"set before the wait", std::nullopt, 0, {}},
      {"after the first pause", std::nullopt, 1, {5}},
      {"after seven pauses", std::nullopt, 7, {5, 10, 20, 40, 50, 50, 50}},
      {"within a limited wait", milliseconds(10'000), 3, {5, 10, 20}},
  };
  for (const Case& c : cases) {
    auto owned = std::make_unique<PausingEnv>();
    PausingEnv& env = *owned;
    TestBase base(std::move(owned));
    std::atomic<bool> interrupt{c.interruptAt == 0};
    env.onPause = [&](std::size_t pauses) {
      if (pauses == c.interruptAt) interrupt = true;
    };
    BaseFolder waiting(base.location(), base.env());
    waiting.interruptWaitsWith(&interrupt);
    std::optional<BaseFolder::Lock> held = base.folder().lock();
    EXPECT_THROW(waiting.lock(c.wait), WaitInterrupted) << c.name;
    EXPECT_EQ(env.pauseCounts(), c.pauses) << c.name;
    EXPECT_EQ(env.openFiles(), 1u) << c.name << ": only the holder's lock is open";
    held.reset();
    interrupt = false;
    EXPECT_TRUE(waiting.lock(milliseconds(0)).held()) << c.name << ": nothing was kept locked";
  }
}

// The flag only ends a wait: a free folder is locked although it is set, and
// a folder freed during a watched wait is locked as a plain wait locks it.
TEST(BaseFolderLockTest, InterruptFlagLetsAFreedFolderBeLocked) {
  auto owned = std::make_unique<PausingEnv>();
  PausingEnv& env = *owned;
  TestBase base(std::move(owned));
  std::atomic<bool> interrupt{true};
  BaseFolder waiting(base.location(), base.env());
  waiting.interruptWaitsWith(&interrupt);
  EXPECT_TRUE(waiting.lock().held()) << "a free folder, the flag set";

  interrupt = false;
  std::optional<BaseFolder::Lock> held = base.folder().lock();
  env.onPause = [&](std::size_t pauses) {
    if (pauses == 4) held.reset();
  };
  const BaseFolder::Lock lock = waiting.lock();
  EXPECT_TRUE(lock.held()) << "freed after four pauses";
  EXPECT_EQ(env.pauseCounts(), (std::vector<long>{5, 10, 20, 40}));
  waiting.interruptWaitsWith(nullptr);
  EXPECT_TRUE(waiting.lock().held()) << "a nested lock needs no wait";
}

// A limited wait without a flag backs off the same way, and its last pause
// ends at the limit.
TEST(BaseFolderLockTest, LimitedWaitBacksOffUpToItsLimit) {
  auto owned = std::make_unique<PausingEnv>();
  PausingEnv& env = *owned;
  TestBase base(std::move(owned));
  BaseFolder other(base.location(), base.env());
  const BaseFolder::Lock held = base.folder().lock();
  EXPECT_THROW(other.lock(milliseconds(200)), BaseFileError);
  EXPECT_EQ(env.pauseCounts(), (std::vector<long>{5, 10, 20, 40, 50, 50, 25}));
}

TEST(BaseFolderLockTest, WithoutABaseFolderThereIsNothingToLock) {
  TestBase base(TestBase::Where::kMemory);
  base.memory()->removeFolder(base.base());
  EXPECT_FALSE(base.folder().lock(milliseconds(0)).held());
  expectBaseFileError([&] { base.folder().loadLines(kWordsDat); }, BaseFileError::Kind::kCannotOpen,
                      "Cannot open file Base\\Words.Dat", "the load reports the missing folder");
}

// A folder that refuses new files, holding files that may be written: a save
// truncates and writes the file where it stands.
TEST(BaseFolderSaveTest, FolderThatRefusesNewFilesIsSavedInPlace) {
  TestBase base(TestBase::Where::kMemory);
  base.writePlain("W2.Dat", {"old"});
  base.writePlain("X.Dat", {"old"});
  base.setMode("W2.Dat", 0666);
  base.setMode("X.Dat", 0444);
  base.setMode("", 0555);
  const std::vector<std::string> lines = {"new", "lines"};
  base.folder().saveLines(kW2Dat, lines);
  EXPECT_EQ(base.folder().loadLines(kW2Dat), lines);
  EXPECT_TRUE(base.raw("W2.Dat").starts_with("{\\rtf1"));
  expectBaseFileError([&] { base.folder().saveLines(kXDat, lines); },
                      BaseFileError::Kind::kCannotCreate, "Cannot create file Base\\X.Dat",
                      "read-only file in a read-only folder");
  expectBaseFileError([&] { base.folder().saveLines(kW1Dat, lines); },
                      BaseFileError::Kind::kCannotCreate, "Cannot create file Base\\W1.Dat",
                      "no file to write in place");
  EXPECT_EQ(base.entries(), (std::vector<std::string>{"W2.Dat", "X.Dat"}));
}

// Whatever a load, a save or a lock opens is closed when it ends, also when
// it fails; a held lock keeps one object open.
TEST(BaseFolderLockTest, EveryFileAndLockIsClosedAfterUse) {
  TestBase base(TestBase::Where::kMemory);
  base.writePlain("W1.Dat", {"a"});
  base.writePlain("W2.Dat", {"b"});
  BaseFolder& folder = base.folder();
  {
    const BaseFolder::Lock outer = folder.lock();
    const BaseFolder::Lock inner = folder.lock(milliseconds(0));
    EXPECT_EQ(base.memory()->openFiles(), 1u) << "nested locks share the folder's lock";
    folder.saveLines(kW1Dat, {"c"});
    EXPECT_EQ(folder.loadLines(kW1Dat), std::vector<std::string>{"c"});
    expectBaseFileError([&] { folder.loadLines(kXDat); }, BaseFileError::Kind::kCannotOpen,
                        "Cannot open file Base\\X.Dat", "missing file");
    base.setMode("", 0555);
    folder.saveLines(kW2Dat, {"d"});  // in place
    EXPECT_EQ(base.memory()->openFiles(), 1u) << "while the lock is held";
  }
  EXPECT_EQ(base.memory()->openFiles(), 0u);
  EXPECT_EQ(base.lines("W2.Dat"), std::vector<std::string>{"d"});
}

}  // namespace
}  // namespace sobesednik
