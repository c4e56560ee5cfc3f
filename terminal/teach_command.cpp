#include "teach_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "console.h"
#include "options.h"
#include "progress_bar.h"
#include "teach_job.h"
#include "teach_text.h"
#include "texts.h"

namespace sobesednik {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> interrupted{false};
std::atomic<bool> resized{false};

extern "C" void onInterrupt(int) {
  interrupted.store(true);
}

extern "C" void onResize(int) {
  resized.store(true);
}

// While the object lives: SIGINT and SIGTERM set `interrupted`, and a call
// that waits (a read, the wait for the Base folder) returns at once with
// EINTR instead of going on; SIGWINCH sets `resized`, and the calls it
// interrupts go on.
class TeachSignals {
 public:
  TeachSignals() {
    interrupted.store(false);
    resized.store(false);
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART
    ::sigaction(SIGINT, &action, &oldInt_);
    ::sigaction(SIGTERM, &action, &oldTerm_);
    action.sa_handler = onResize;
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGWINCH, &action, &oldWinch_);
  }
  ~TeachSignals() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
    ::sigaction(SIGWINCH, &oldWinch_, nullptr);
  }
  TeachSignals(const TeachSignals&) = delete;
  TeachSignals& operator=(const TeachSignals&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
  struct sigaction oldWinch_ {};
};

// SIGINT and SIGTERM blocked while the object lives, so that a check of
// `interrupted` and the wait after it are one step (ppoll with `open()`).
class BlockedInterrupts {
 public:
  BlockedInterrupts() {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &old_);
  }
  ~BlockedInterrupts() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  BlockedInterrupts(const BlockedInterrupts&) = delete;
  BlockedInterrupts& operator=(const BlockedInterrupts&) = delete;

  // The signal mask with SIGINT and SIGTERM let through, for ppoll.
  const sigset_t* open() const { return &old_; }

 private:
  sigset_t old_;
};

enum class ReadOutcome { kRead, kFailed, kInterrupted };

// The whole content of `file`, or of standard input for "-"; kFailed with
// errno when it cannot be read, kInterrupted as soon as `interrupted` is
// true, even while a read waits (a terminal, a pipe).
ReadOutcome readText(const std::string& file, std::string& text) {
  const int fd = file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  // The open of a named pipe waits for its writer: a signal ends that too.
  if (fd < 0)
    return errno == EINTR && interrupted.load() ? ReadOutcome::kInterrupted : ReadOutcome::kFailed;
  ReadOutcome outcome = ReadOutcome::kRead;
  {
    const BlockedInterrupts blocked;
    char buffer[1 << 16];
    for (;;) {
      if (interrupted.load()) {
        outcome = ReadOutcome::kInterrupted;
        break;
      }
      pollfd request{fd, POLLIN, 0};
      if (::ppoll(&request, 1, nullptr, blocked.open()) < 0) {
        if (errno == EINTR) continue;
        outcome = ReadOutcome::kFailed;
        break;
      }
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) outcome = ReadOutcome::kFailed;
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  const int saved = errno;
  if (fd != STDIN_FILENO) ::close(fd);
  errno = saved;
  return outcome;
}

}  // namespace

int runTeach(BaseFolder& folder, RandomSource& random, const std::string& file, std::FILE* err,
             bool errIsTerminal) {
  const Clock::time_point start = Clock::now();
  const TeachSignals signals;
  std::string bytes;
  switch (readText(file, bytes)) {
    case ReadOutcome::kFailed:
      writeStatus(err, text::teachFileUnreadable(file, std::strerror(errno)));
      return kExitFailure;
    case ReadOutcome::kInterrupted:
      writeStatus(err, text::teachInterrupted());
      return kExitInterrupted;
    case ReadOutcome::kRead:
      break;
  }
  TeachText text = readTeachText(bytes);
  bytes = std::string();
  for (const RefusedLine& line : text.refused) writeStatus(err, refusedLineText(line));

  // The job watches `interrupted` also while it waits for a Base folder that
  // another program holds.
  TeachJob job(folder.location(), folder.env(), random, std::move(text.lines));
  std::optional<ProgressBar> bar;
  if (errIsTerminal) bar.emplace(err, resized);
  const TeachJob::Outcome outcome = job.run(interrupted, [&] {
    if (bar) bar->update(job.progress());
  });
  if (bar) bar->finish();
  switch (outcome.kind) {
    case TeachJob::Outcome::Kind::kCancelled:
      writeStatus(err, text::teachInterrupted());
      return kExitInterrupted;
    case TeachJob::Outcome::Kind::kFailed:
      writeStatus(err, outcome.failure);
      return kExitFailure;
    case TeachJob::Outcome::Kind::kSaved:
      break;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (const std::string& line : text::teachSummary(outcome.summary, text.refused.size(), seconds))
    writeStatus(err, line);
  return kExitOk;
}

}  // namespace sobesednik
