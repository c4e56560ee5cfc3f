// ChildProcess on POSIX systems: fork and exec with pipes on the three
// standard streams. Making one makes the test process ignore SIGPIPE, so
// that writing to a child that has gone returns false instead of killing
// the test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sobesednik::testing {

class ChildProcess {
 public:
  // Starts `program` with `arguments` and `folder` as its current directory.
  // `inChild` runs in the child after the change of folder and before the
  // program starts (it may drop privileges); when it returns false the child
  // exits with 126.
  ChildProcess(const std::filesystem::path& program, const std::filesystem::path& folder,
               const std::function<bool()>& inChild = {},
               const std::vector<std::string>& arguments = {}) {
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
      std::abort();
    pid_ = ::fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      std::signal(SIGPIPE, SIG_DFL);
      if (::chdir(folder.c_str()) != 0) ::_exit(127);
      if (inChild && !inChild()) ::_exit(126);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (pid_ > 0) kill();
    ::close(out_);
    ::close(err_);
  }

  pid_t pid() const { return pid_; }

  // Writes `bytes` to the child's standard input; false when it is closed.
  bool write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(in_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  void closeInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
  }

  // Reads standard output (standard error) until it holds `lines` line
  // breaks, the output ends or nothing comes for `timeoutMs`. What is read
  // here is not part of the Result.
  std::string readLines(int lines, int timeoutMs = 20'000) {
    return readLinesFrom(out_, lines, timeoutMs);
  }
  std::string readErrorLines(int lines, int timeoutMs = 20'000) {
    return readLinesFrom(err_, lines, timeoutMs);
  }

  struct Result {
    std::string out;  // what standard output still held
    std::string err;
    int status;  // the exit status, or 128 + the signal that ended the child
  };

  // SIGKILL now, then the rest of both outputs.
  Result kill() {
    ::kill(pid_, SIGKILL);
    return finish();
  }

  // Closes standard input, reads both outputs to their end and waits.
  Result finish() {
    closeInput();
    Result result{drain(out_), drain(err_), -1};
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
  }

 private:
  static std::string readLinesFrom(int fd, int lines, int timeoutMs) {
    std::string text;
    while (std::count(text.begin(), text.end(), '\n') < lines) {
      pollfd request{fd, POLLIN, 0};
      if (::poll(&request, 1, timeoutMs) <= 0) break;
      char buffer[1];  // one byte at a time: nothing after the last line is taken
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

  static std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
};

}  // namespace sobesednik::testing
