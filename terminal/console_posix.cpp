// The terminal's seam on POSIX systems: isatty, TIOCGWINSZ, poll and read on
// file descriptors, and signal handlers without SA_RESTART for SIGINT and
// SIGTERM, so that a wait they interrupt returns with EINTR.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "system_console.h"

namespace sobesednik {
namespace {

std::atomic<bool> interruptedFlag{false};
std::atomic<bool> resizedFlag{false};

extern "C" void onInterrupt(int) {
  interruptedFlag.store(true);
}

extern "C" void onResize(int) {
  resizedFlag.store(true);
}

struct SavedActions {
  struct sigaction interrupt {};
  struct sigaction terminate {};
  struct sigaction resize {};
};
SavedActions saved;

// SIGINT and SIGTERM blocked while the object lives, so that a check of the
// interrupt flag and the wait after it are one step (ppoll with `open()`).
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

// Waits until `fd` can be read, for at most `limit`; with `interrupted`,
// only while it is false.
InputWait waitForDescriptor(int fd, std::optional<std::chrono::milliseconds> limit,
                            const std::atomic<bool>* interrupted) {
  pollfd request{fd, POLLIN, 0};
  if (interrupted == nullptr) {
    const int ready = ::poll(&request, 1, limit ? static_cast<int>(limit->count()) : -1);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return InputWait::kTimedOut;
    return ready < 0 ? InputWait::kEnded : InputWait::kData;
  }
  const BlockedInterrupts blocked;
  for (;;) {
    if (interrupted->load()) return InputWait::kInterrupted;
    timespec wait{};
    if (limit) {
      wait.tv_sec = static_cast<time_t>(limit->count() / 1000);
      wait.tv_nsec = static_cast<long>(limit->count() % 1000) * 1'000'000;
    }
    const int ready = ::ppoll(&request, 1, limit ? &wait : nullptr, blocked.open());
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return InputWait::kTimedOut;
    return ready < 0 ? InputWait::kEnded : InputWait::kData;
  }
}

// Reads what `fd` holds now into `bytes`: kData, or kEnded at its end or on
// an error (errno tells which).
InputWait readDescriptor(int fd, std::string& bytes) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return InputWait::kEnded;
    bytes.append(buffer, static_cast<std::size_t>(got));
    return InputWait::kData;
  }
}

}  // namespace

void prepareStandardStreams() {
  std::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> programArguments(int argc, char* argv[]) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool isTerminal(std::FILE* stream) {
  return ::isatty(::fileno(stream)) == 1;
}

std::optional<std::size_t> terminalWidth(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return std::nullopt;
}

bool writeText(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

InputWait waitForInput(std::string& bytes, std::optional<std::chrono::milliseconds> limit,
                       const std::atomic<bool>* interrupted) {
  const InputWait ready = waitForDescriptor(STDIN_FILENO, limit, interrupted);
  if (ready != InputWait::kData) return ready;
  return readDescriptor(STDIN_FILENO, bytes);
}

InterruptCatcher::InterruptCatcher() {
  interruptedFlag.store(false);
  resizedFlag.store(false);
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART
  ::sigaction(SIGINT, &action, &saved.interrupt);
  ::sigaction(SIGTERM, &action, &saved.terminate);
  action.sa_handler = onResize;
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, &saved.resize);
}

InterruptCatcher::~InterruptCatcher() {
  ::sigaction(SIGINT, &saved.interrupt, nullptr);
  ::sigaction(SIGTERM, &saved.terminate, nullptr);
  ::sigaction(SIGWINCH, &saved.resize, nullptr);
}

const std::atomic<bool>& InterruptCatcher::interrupted() const {
  return interruptedFlag;
}

std::atomic<bool>& InterruptCatcher::resized() {
  return resizedFlag;
}

WholeText readWholeText(const std::string& file) {
  WholeText text;
  const int fd = file == "-" ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // The open of a named pipe waits for its writer: a signal ends that too.
    const bool interrupted = errno == EINTR && interruptedFlag.load();
    text.outcome = interrupted ? WholeText::Outcome::kInterrupted : WholeText::Outcome::kFailed;
    if (!interrupted) text.error = std::strerror(errno);
    return text;
  }
  for (;;) {
    InputWait step = waitForDescriptor(fd, std::nullopt, &interruptedFlag);
    if (step == InputWait::kData) {
      errno = 0;
      step = readDescriptor(fd, text.bytes);
    }
    if (step == InputWait::kData) continue;
    if (step == InputWait::kInterrupted) {
      text.outcome = WholeText::Outcome::kInterrupted;
    } else if (errno != 0) {
      text.outcome = WholeText::Outcome::kFailed;
      text.error = std::strerror(errno);
    }
    break;
  }
  if (fd != STDIN_FILENO) ::close(fd);
  return text;
}

}  // namespace sobesednik
