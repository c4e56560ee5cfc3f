// sobesednik-term interrupted while it waits: for a Base folder that another
// program holds, or for the text of a teach on standard input. Each test
// waits until the program has reached the wait (read from /proc), then sends
// the signal while the wait would go on, and checks that the program ends at
// once with every Base file as it was.
#include <signal.h>
#include <sys/syscall.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "child_process.h"
#include "process_state.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using testing::ChildProcess;
using testing::TestBase;

using Files = std::map<std::string, std::string>;

const std::string kInterrupted = "Обучение прервано: файлы базы не изменены.\n";

// Whether `pid` sleeps between two attempts at a lock (nanosleep).
bool sleeping(pid_t pid) {
  const long call = testing::waitingInSystemCall(pid);
#ifdef SYS_nanosleep
  if (call == SYS_nanosleep) return true;
#endif
  return call == SYS_clock_nanosleep;
}

// Sends `signal` to `process` once it waits as `waiting` tells, and gives
// how it ended. A program that does not end then is killed, and the test
// fails.
ChildProcess::Result interruptWhen(ChildProcess& process, int signal,
                                   const std::function<bool(pid_t)>& waiting) {
  const pid_t pid = process.pid();
  EXPECT_TRUE(testing::waitUntil([&] { return waiting(pid); })) << "the program never waited";
  ::kill(pid, signal);
  if (!testing::waitUntil([&] { return testing::hasEnded(pid); })) {
    ADD_FAILURE() << "the program went on waiting after signal " << signal;
    return process.kill();
  }
  return process.finish();
}

// Another program holds the Base folder for as long as the test lasts: SIGINT
// or SIGTERM ends the teach's wait for it at once, with status 130, the
// teach's message and nothing changed.
TEST(TermInterruptTest, TeachWaitingForAHeldFolder) {
  for (int signal : {SIGINT, SIGTERM}) {
    TestBase base(TestBase::Where::kDisk);
    base.writeStarterBase();
    std::ofstream(base.location() + "/text.txt") << "привет\nкак дела?\n";
    const Files before = base.rawFiles();
    const BaseFolder::Lock held = base.folder().lock();
    ChildProcess term(SOBESEDNIK_TERM, base.location(), {}, {"--teach", "text.txt"});
    const ChildProcess::Result result = interruptWhen(term, signal, [&](pid_t pid) {
      return testing::catchesSignal(pid, signal) && sleeping(pid);
    });
    EXPECT_EQ(result.status, 130) << "signal " << signal << ": " << result.err;
    EXPECT_EQ(result.err, kInterrupted) << "signal " << signal;
    EXPECT_EQ(result.out, "") << "signal " << signal;
    EXPECT_EQ(base.rawFiles(), before) << "signal " << signal;
  }
}

// The text comes from a pipe whose writer stays open, so the read waits for
// more: SIGINT ends it, with status 130 and nothing changed.
TEST(TermInterruptTest, TeachReadingStandardInput) {
  TestBase base(TestBase::Where::kDisk);
  base.writeStarterBase();
  const Files before = base.rawFiles();
  ChildProcess term(SOBESEDNIK_TERM, base.location(), {}, {"--teach", "-"});
  ASSERT_TRUE(term.write("привет\nкак дела?\n"));
  const ChildProcess::Result result = interruptWhen(term, SIGINT, [](pid_t pid) {
    return testing::catchesSignal(pid, SIGINT) && testing::waitingInSystemCall(pid) == SYS_ppoll;
  });
  EXPECT_EQ(result.status, 130) << result.err;
  EXPECT_EQ(result.err, kInterrupted);
  EXPECT_EQ(base.rawFiles(), before);
}

// A say command of the conversation waits for a folder that another program
// holds: SIGINT ends the program at once (its default action; saves are
// atomic, so no file can be half written), and every file is as it was.
TEST(TermInterruptTest, SayWaitingForAHeldFolder) {
  TestBase base(TestBase::Where::kDisk);
  base.writeStarterBase();
  ChildProcess term(SOBESEDNIK_TERM, base.location());
  ASSERT_EQ(term.readErrorLines(2), "Загрузка окончена\nЗагружено фраз выученных программой: 0\n");
  const Files before = base.rawFiles();
  std::optional<BaseFolder::Lock> held = base.folder().lock();
  ASSERT_TRUE(term.write("привет\n"));
  const ChildProcess::Result result = interruptWhen(
      term, SIGINT, [](pid_t pid) { return testing::waitingInSystemCall(pid) == SYS_flock; });
  EXPECT_EQ(result.status, 128 + SIGINT) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(base.rawFiles(), before);
}

}  // namespace
}  // namespace sobesednik
