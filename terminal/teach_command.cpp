#include "teach_command.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "console.h"
#include "teach_job.h"
#include "teach_text.h"
#include "texts.h"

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

// A bar of the teach's progress, redrawn at most five times a second on one
// terminal line.
class ProgressBar {
 public:
  explicit ProgressBar(std::FILE* err) : err_(err) {}

  void update(const TeachJob::Progress& progress) {
    const Clock::time_point now = Clock::now();
    if (progress.done != progress.total && now - drawn_ < std::chrono::milliseconds(200)) return;
    drawn_ = now;
    constexpr std::size_t kWidth = 30;
    const std::size_t filled =
        progress.total == 0 ? kWidth : progress.done * kWidth / progress.total;
    std::string bar(filled, '#');
    bar.resize(kWidth, '.');
    const std::string numbers = text::teachProgress(progress.done, progress.total,
                                                    progress.linesPerSecond, progress.secondsLeft);
    std::fprintf(err_, "\r[%s] %s\033[K", bar.c_str(), numbers.c_str());
    std::fflush(err_);
    shown_ = true;
  }
  // Ends the bar's line, so that what follows starts on a line of its own.
  void finish() {
    if (shown_) std::fputs("\r\033[K", err_);
  }

 private:
  std::FILE* err_;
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
  std::string bytes;
  if (!readText(file, bytes)) {
    writeStatus(err, "sobesednik-term: " + file + ": " + std::strerror(errno));
    return 1;
  }
  TeachText text = readTeachText(bytes);
  bytes = std::string();
  for (const RefusedLine& line : text.refused) writeStatus(err, refusedLineText(line));

  TeachJob job(folder.location(), folder.env(), random, std::move(text.lines));
  ProgressBar bar(err);
  const TeachJob::Outcome outcome = job.run(interrupted, [&] {
    if (errIsTerminal) bar.update(job.progress());
  });
  bar.finish();
  switch (outcome.kind) {
    case TeachJob::Outcome::Kind::kCancelled:
      writeStatus(err, text::teachInterrupted());
      return 130;
    case TeachJob::Outcome::Kind::kFailed:
      writeStatus(err, outcome.failure);
      return 1;
    case TeachJob::Outcome::Kind::kSaved:
      break;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (const std::string& line : text::teachSummary(outcome.summary, text.refused.size(), seconds))
    writeStatus(err, line);
  return 0;
}

}  // namespace sobesednik
