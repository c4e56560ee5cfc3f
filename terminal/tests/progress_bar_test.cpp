// The progress line on a terminal: its width taken from the terminal (a
// pseudo-terminal here), from COLUMNS, or 80, and a redraw at once when the
// width changes.
#include "progress_bar.h"

#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "progress_frame.h"

namespace sobesednik {
namespace {

// A pseudo-terminal of `columns` columns; its far side is `reader`.
struct Terminal {
  explicit Terminal(unsigned short columns) {
    winsize size{24, columns, 0, 0};
    ok = ::openpty(&reader, &writer, nullptr, nullptr, &size) == 0;
  }
  ~Terminal() {
    if (writer >= 0) ::close(writer);
    if (reader >= 0) ::close(reader);
  }
  void resize(unsigned short columns) const {
    winsize size{24, columns, 0, 0};
    ::ioctl(reader, TIOCSWINSZ, &size);
  }
  // What was written, once the writing side is closed.
  std::string written() {
    std::string text;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(reader, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;  // EIO: every writer has gone
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }
  bool ok = false;
  int reader = -1;
  int writer = -1;
};

// COLUMNS as `value` (nullopt: unset) while the object lives.
class ColumnsVariable {
 public:
  explicit ColumnsVariable(const std::optional<std::string>& value) {
    if (const char* old = ::getenv("COLUMNS")) old_ = old;
    if (value)
      ::setenv("COLUMNS", value->c_str(), 1);
    else
      ::unsetenv("COLUMNS");
  }
  ~ColumnsVariable() {
    if (old_)
      ::setenv("COLUMNS", old_->c_str(), 1);
    else
      ::unsetenv("COLUMNS");
  }

 private:
  std::optional<std::string> old_;
};

TEST(TerminalColumns, FromTheTerminalThenColumnsThenEighty) {
  struct Case {
    const char* name;
    unsigned short terminal;  // 0: the terminal tells no width
    std::optional<std::string> columns;
    std::size_t expected;
  } cases[] = {
      {"a terminal", 60, std::nullopt, 60},
      {"a terminal wins over COLUMNS", 60, "100", 60},
      {"a terminal that tells no width", 0, "100", 100},
      {"no width, COLUMNS", 0, "55", 55},
      {"no width, no COLUMNS", 0, std::nullopt, 80},
      {"COLUMNS not a number", 0, "wide", 80},
      {"COLUMNS zero", 0, "0", 80},
      {"COLUMNS with more after the number", 0, "55x", 80},
  };
  for (const Case& c : cases) {
    const ColumnsVariable columns(c.columns);
    Terminal terminal(c.terminal);
    ASSERT_TRUE(terminal.ok) << c.name;
    EXPECT_EQ(terminalColumns(terminal.writer), c.expected) << c.name;
  }
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const ColumnsVariable columns(std::string("55"));
  EXPECT_EQ(terminalColumns(pipe[1]), 55u) << "a pipe";
  ::close(pipe[0]);
  ::close(pipe[1]);
}

// After a change of width the next update redraws at once, laid out for the
// new width, however soon after the last.
TEST(ProgressBar, RedrawsForTheNewWidthAtOnce) {
  const ColumnsVariable columns(std::nullopt);
  Terminal terminal(80);
  ASSERT_TRUE(terminal.ok);
  std::FILE* err = ::fdopen(::dup(terminal.writer), "w");
  ASSERT_NE(err, nullptr);
  ::close(terminal.writer);
  terminal.writer = -1;
  const TeachJob::Progress progress{500'000, 1'000'000, 122'323, 4};
  std::atomic<bool> resized{false};
  {
    ProgressBar bar(err, resized);
    bar.update(progress);
    terminal.resize(60);
    resized = true;
    bar.update(progress);
    EXPECT_FALSE(resized) << "the bar has taken the new width";
    bar.update(TeachJob::Progress{1'000'000, 1'000'000, 122'323, 0});
    bar.finish();
  }
  std::fclose(err);
  EXPECT_EQ(terminal.written(),
            "\r" + progressFrame(80, progress) + "\033[K" +  //
                "\r" + progressFrame(60, progress) + "\033[K" + "\r" +
                progressFrame(60, TeachJob::Progress{1'000'000, 1'000'000, 122'323, 0}) + "\033[K" +
                "\r\033[K");
}

}  // namespace
}  // namespace sobesednik
