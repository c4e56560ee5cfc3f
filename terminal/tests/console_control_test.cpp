// sobesednik-term on Windows and the keys of its console: Ctrl+C (and
// Ctrl+Break, which takes the same way) ends a teach, whether it reads its text from standard input
// or waits for a Base folder that another program holds, with status 130, the teach's message and
// every Base file as it was; in the conversation Ctrl+C ends the program at once with 130, as
// SIGINT does on POSIX systems. The keys are pressed in the program's own console
// (ChildProcess::pressControl) once it has read what it was given, so its handler is in place.
#include <gtest/gtest.h>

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

// Ctrl+Break reaches the same handler as Ctrl+C, which does not look at the
// key; it is not pressed here, because Wine 8 fails to raise it in another
// process's console (GenerateConsoleCtrlEvent ends with a client error).
struct Key {
  const char* name;
  DWORD event;
};
constexpr Key kKeys[] = {{"Ctrl+C", CTRL_C_EVENT}};

// Presses `key` once `process` has read all its input, and gives how it
// ended. A program that does not read it is killed, and the test fails.
ChildProcess::Result pressWhenRead(ChildProcess& process, const Key& key) {
  if (!testing::waitUntil([&] { return process.inputTaken(); })) {
    ADD_FAILURE() << key.name << ": the program never read its input";
    return process.kill();
  }
  EXPECT_TRUE(process.pressControl(key.event)) << key.name << ": the key was not pressed";
  return process.finish();
}

// Under Wine the program's status comes at once, but its output pipes stay
// open about ten seconds after its end when it ended while a read of a pipe
// still waited: finish() waits for them.
TEST(ConsoleControlTest, TeachReadingStandardInput) {
  for (const Key& key : kKeys) {
    TestBase base(TestBase::Where::kDisk);
    base.writeStarterBase();
    const Files before = base.rawFiles();
    ChildProcess term(SOBESEDNIK_TERM, base.location(), {}, {"--teach", "-"});
    ASSERT_TRUE(term.write("привет\nкак дела?\n")) << key.name;
    const ChildProcess::Result result = pressWhenRead(term, key);
    EXPECT_EQ(result.status, 130) << key.name << ": " << result.err;
    EXPECT_EQ(result.err, kInterrupted) << key.name;
    EXPECT_EQ(result.out, "") << key.name;
    EXPECT_EQ(base.rawFiles(), before) << key.name;
  }
}

// The whole text has come, so the teach goes on to wait for the folder that
// the test holds, or is about to: the key ends it either way.
TEST(ConsoleControlTest, TeachWaitingForAHeldFolder) {
  for (const Key& key : kKeys) {
    TestBase base(TestBase::Where::kDisk);
    base.writeStarterBase();
    const Files before = base.rawFiles();
    const BaseFolder::Lock held = base.folder().lock();
    ChildProcess term(SOBESEDNIK_TERM, base.location(), {}, {"--teach", "-"});
    ASSERT_TRUE(term.write("привет\nкак дела?\n")) << key.name;
    ASSERT_TRUE(testing::waitUntil([&] { return term.inputTaken(); })) << key.name;
    term.closeInput();
    EXPECT_TRUE(term.pressControl(key.event)) << key.name;
    const ChildProcess::Result result = term.finish();
    EXPECT_EQ(result.status, 130) << key.name << ": " << result.err;
    EXPECT_EQ(result.err, kInterrupted) << key.name;
    EXPECT_EQ(base.rawFiles(), before) << key.name;
  }
}

// A say command waits for a folder that the test holds: Ctrl+C ends the
// program at once, and every file is as it was.
TEST(ConsoleControlTest, SayWaitingForAHeldFolder) {
  TestBase base(TestBase::Where::kDisk);
  base.writeStarterBase();
  ChildProcess term(SOBESEDNIK_TERM, base.location());
  ASSERT_EQ(term.readErrorLines(2), "Загрузка окончена\nЗагружено фраз выученных программой: 0\n");
  const Files before = base.rawFiles();
  std::optional<BaseFolder::Lock> held = base.folder().lock();
  ASSERT_TRUE(term.write("привет\n"));
  const ChildProcess::Result result = pressWhenRead(term, kKeys[0]);
  EXPECT_EQ(result.status, 130) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(base.rawFiles(), before);
}

}  // namespace
}  // namespace sobesednik
