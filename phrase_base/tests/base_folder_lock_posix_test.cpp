// The lock of a Base folder on a POSIX system: a holder killed by SIGKILL
// frees it (base_folder_windows_test.cpp holds the Windows counterpart).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "base_folder.h"
#include "expect_error.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using std::chrono::milliseconds;
using testing::expectBaseFileError;
using testing::TestBase;

const std::string kBusy = BaseFileError(BaseFileError::Kind::kBusy, "").what();

// A process that dies holding the lock frees it at once.
TEST(BaseFolderLockTest, KilledHolderFreesTheLock) {
  TestBase base(TestBase::Where::kDisk);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    BaseFolder folder(base.location());
    const BaseFolder::Lock lock = folder.lock();
    (void)!::write(ready[1], "x", 1);
    for (;;) ::pause();
  }
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  expectBaseFileError([&] { base.folder().lock(milliseconds(0)); }, BaseFileError::Kind::kBusy,
                      kBusy, "held by another process");
  ::kill(holder, SIGKILL);
  ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
  EXPECT_TRUE(base.folder().lock().held());
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace sobesednik
