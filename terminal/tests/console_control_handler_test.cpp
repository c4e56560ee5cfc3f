// The console's control handler in the program's own process: Ctrl+Break
// takes the path of Ctrl+C and of the closing of the console. Wine cannot
// raise Ctrl+Break in a console (GenerateConsoleCtrlEvent fails with
// ERROR_INVALID_ACCESS, also after AllocConsole), so the handler is called as
// the system calls it.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console_control.h"
#include "options.h"
#include "system_console.h"

namespace sobesednik {
namespace {

struct Event {
  const char* name;
  DWORD event;
};
constexpr Event kEvents[] = {
    {"Ctrl+C", CTRL_C_EVENT}, {"Ctrl+Break", CTRL_BREAK_EVENT}, {"close", CTRL_CLOSE_EVENT}};

std::filesystem::path textFile() {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("console-control-" + std::to_string(::GetCurrentProcessId()) + ".txt");
  std::ofstream(path, std::ios::binary) << "привет\n";
  return path;
}

// While a catcher lives the event is handled: the flag is set and a read of
// a whole text ends as interrupted instead of reading.
TEST(ConsoleControlHandlerTest, CaughtEventSetsTheFlagAndEndsTheRead) {
  const std::filesystem::path file = textFile();
  for (const Event& event : kEvents) {
    InterruptCatcher catcher;
    ASSERT_FALSE(catcher.interrupted().load()) << event.name;
    ASSERT_EQ(readWholeText(file.string()).outcome, WholeText::Outcome::kRead) << event.name;
    EXPECT_EQ(onConsoleControl(event.event), TRUE) << event.name;
    EXPECT_TRUE(catcher.interrupted().load()) << event.name;
    const WholeText text = readWholeText(file.string());
    EXPECT_EQ(text.outcome, WholeText::Outcome::kInterrupted) << event.name;
    EXPECT_EQ(text.bytes, "") << event.name;
  }
  std::filesystem::remove(file);
}

// With no catcher the event ends the program with 130, as SIGINT does on
// POSIX systems.
TEST(ConsoleControlHandlerDeathTest, UncaughtEventEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Event& event : kEvents)
    EXPECT_EXIT(onConsoleControl(event.event), testing::ExitedWithCode(kExitInterrupted), "")
        << event.name;
}

}  // namespace
}  // namespace sobesednik
