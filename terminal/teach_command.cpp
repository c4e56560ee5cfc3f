#include "teach_command.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "base_file_error.h"
#include "console.h"
#include "cp1251.h"
#include "teach.h"
#include "teach_summary_text.h"

namespace sobesednik {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> interrupted{false};

extern "C" void onInterrupt(int) {
  interrupted.store(true);
}

// SIGINT and SIGTERM set `interrupted` while the object lives.
class InterruptHandlers {
 public:
  InterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &oldInt_);
    ::sigaction(SIGTERM, &action, &oldTerm_);
  }
  ~InterruptHandlers() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  InterruptHandlers(const InterruptHandlers&) = delete;
  InterruptHandlers& operator=(const InterruptHandlers&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

// The whole content of `file`, or of standard input for "-"; false with
// errno when it cannot be read.
bool readText(const std::string& file, std::string& text) {
  const int fd = file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  const int saved = errno;
  if (fd != STDIN_FILENO) ::close(fd);
  errno = saved;
  return ok;
}

// A bar of lines done, lines a second and time left, redrawn at most five
// times a second on one terminal line.
class ProgressBar {
 public:
  ProgressBar(std::FILE* err, std::size_t total) : err_(err), total_(total), start_(Clock::now()) {}

  void update(std::size_t done) {
    const Clock::time_point now = Clock::now();
    if (done != total_ && now - drawn_ < std::chrono::milliseconds(200)) return;
    drawn_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0;
    const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
    constexpr std::size_t kWidth = 30;
    const std::size_t filled = total_ == 0 ? kWidth : done * kWidth / total_;
    std::string bar(filled, '#');
    bar.resize(kWidth, '.');
    std::fprintf(err_, "\r[%s] %zu/%zu строк, %.0f строк/с, осталось %.0f с\033[K", bar.c_str(),
                 done, total_, rate, left);
    std::fflush(err_);
    shown_ = true;
  }
  // Ends the bar's line, so that what follows starts on a line of its own.
  void finish() {
    if (shown_) std::fputs("\r\033[K", err_);
  }

 private:
  std::FILE* err_;
  std::size_t total_;
  Clock::time_point start_;
  Clock::time_point drawn_{};
  bool shown_ = false;
};

}  // namespace

int runTeach(BaseFolder& folder, RandomSource& random, const std::string& file, std::FILE* err,
             bool errIsTerminal) {
  const Clock::time_point start = Clock::now();
  // Interrupted while the text is read, the teach starts and stops at once.
  InterruptHandlers handlers;
  interrupted.store(false);
  std::string utf8;
  if (!readText(file, utf8)) {
    writeStatus(err, "sobesednik-term: " + file + ": " + std::strerror(errno));
    return 1;
  }
  const TeachText text = readTeachText(utf8);
  utf8 = std::string();
  for (const RefusedLine& line : text.refused) writeStatus(err, refusedLineText(line));

  ProgressBar bar(err, text.lines.size());
  try {
    const TeachSummary summary = teach(
        folder, random, text.lines,
        [&](std::size_t done) {
          if (errIsTerminal) bar.update(done);
        },
        interrupted);
    bar.finish();
    if (summary.cancelled) {
      writeStatus(err, "Обучение прервано: файлы базы не изменены.");
      return 130;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const std::string& line : teachSummaryLines(summary, text.refused.size(), seconds))
      writeStatus(err, line);
    return 0;
  } catch (const BaseFileError& error) {
    bar.finish();
    writeStatus(err, std::string(cp1251ToUtf8(error.what())) +
                         ". Обучение не сохранено: файлы базы не изменены.");
    return 1;
  }
}

}  // namespace sobesednik
