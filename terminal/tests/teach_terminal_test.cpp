// sobesednik-term --teach with standard error on a terminal (a
// pseudo-terminal 60 columns wide): the progress line is drawn within the
// terminal's width, and the summary follows on lines of its own.
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "test_base.h"
#include "text_width.h"

namespace sobesednik {
namespace {

using testing::ChildProcess;
using testing::TestBase;

TEST(TeachOnATerminalTest, ProgressLineFitsTheTerminal) {
  TestBase base(TestBase::Where::kDisk);
  base.writeStarterBase();
  std::string text;
  for (int i = 0; i < 300; ++i) text += "строка номер " + std::to_string(i) + "\n";
  std::ofstream(base.location() + "/text.txt") << text;

  int reader = -1;
  int writer = -1;
  winsize size{24, 60, 0, 0};
  ASSERT_EQ(::openpty(&reader, &writer, nullptr, nullptr, &size), 0);
  ChildProcess term(SOBESEDNIK_TERM, base.location(),
                    [&] {
                      ::close(reader);
                      return ::unsetenv("COLUMNS") == 0 &&
                             ::dup2(writer, STDERR_FILENO) == STDERR_FILENO && ::close(writer) == 0;
                    },
                    {"--teach", "text.txt"});
  ::close(writer);
  const ChildProcess::Result result = term.finish();
  std::string shown;
  char buffer[4096];
  for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;  // EIO: the program has gone
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(reader);
  EXPECT_EQ(result.status, 0) << shown;

  // Each frame is "\r" FRAME "\e[K"; the last "\r\e[K" erases the line.
  std::vector<std::string> frames;
  for (std::size_t end = shown.find("\033[K"); end != std::string::npos;
       end = shown.find("\033[K", end + 1)) {
    const std::size_t start = shown.rfind('\r', end);
    ASSERT_NE(start, std::string::npos) << shown;
    frames.push_back(shown.substr(start + 1, end - start - 1));
  }
  ASSERT_GE(frames.size(), 2u) << shown;
  EXPECT_EQ(frames.back(), "") << "the line is erased at the end";
  frames.pop_back();
  for (const std::string& frame : frames) {
    EXPECT_TRUE(frame.starts_with("[")) << frame;
    EXPECT_LT(textWidth(frame), 60u) << frame;
  }
  EXPECT_NE(frames.back().find("] 300/300 строк, "), std::string::npos) << frames.back();
  EXPECT_NE(shown.find("\r\033[KОбучение окончено: строк взято 300, пропущено 0.\r\n"),
            std::string::npos)
      << shown;
}

}  // namespace
}  // namespace sobesednik
