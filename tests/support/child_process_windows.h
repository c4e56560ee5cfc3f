// ChildProcess on Windows: CreateProcessW with pipes on the three standard
// streams, each output drained by a thread of its own so that a read can
// give up after a while, and a console of the child's own, so that a test
// can press Ctrl+C or Ctrl+Break in it (pressControl).
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sobesednik::testing {

class ChildProcess {
 public:
  // Starts `program` with `arguments` (UTF-8) and `folder` as its current
  // directory, in a console of its own. `inChild` must be empty: no code of
  // the test runs in the child here (std::logic_error otherwise); throws
  // std::runtime_error when the program cannot be started.
  ChildProcess(const std::filesystem::path& program, const std::filesystem::path& folder,
               const std::function<bool()>& inChild = {},
               const std::vector<std::string>& arguments = {}) {
    if (inChild) throw std::logic_error("no code runs in a child process on Windows");
    std::wstring command = quoted(windowsPath(program));
    for (const std::string& argument : arguments) command += L" " + quoted(wide(argument));
    HANDLE childIn, childOut, childErr, outRead, errRead;
    if (!::CreatePipe(&childIn, &in_, nullptr, kPipeSize) ||
        !::CreatePipe(&outRead, &childOut, nullptr, kPipeSize) ||
        !::CreatePipe(&errRead, &childErr, nullptr, kPipeSize))
      throw std::runtime_error("cannot make pipes");
    ::DuplicateHandle(::GetCurrentProcess(), childIn, ::GetCurrentProcess(), &inRead_, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    {
      // Only this child inherits its ends of the pipes: another child made
      // at the same time would keep them open after this one has ended.
      static std::mutex starting;
      const std::lock_guard<std::mutex> lock(starting);
      for (HANDLE end : {childIn, childOut, childErr})
        ::SetHandleInformation(end, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
      STARTUPINFOW startup{};
      startup.cb = sizeof startup;
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = childIn;
      startup.hStdOutput = childOut;
      startup.hStdError = childErr;
      const std::wstring where = windowsPath(folder);
      const bool started =
          ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE,
                           nullptr, where.c_str(), &startup, &process_);
      for (HANDLE end : {childIn, childOut, childErr}) ::CloseHandle(end);
      if (!started) throw std::runtime_error("cannot start the program");
    }
    ::CloseHandle(process_.hThread);
    out_.start(outRead);
    err_.start(errRead);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (process_.hProcess != nullptr) kill();
  }

  DWORD pid() const { return process_.dwProcessId; }

  // Writes `bytes` to the child's standard input; false when it is closed.
  bool write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD written = 0;
      const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 16));
      if (!::WriteFile(in_, bytes.data() + done, size, &written, nullptr) || written == 0)
        return false;
      done += written;
    }
    return true;
  }

  void closeInput() {
    for (HANDLE* end : {&in_, &inRead_}) {
      if (*end != nullptr) ::CloseHandle(*end);
      *end = nullptr;
    }
  }

  // Whether the child has read everything written to its standard input so
  // far; false once the input is closed.
  bool inputTaken() const {
    DWORD waiting = 0;
    return inRead_ != nullptr && ::PeekNamedPipe(inRead_, nullptr, 0, nullptr, &waiting, nullptr) &&
           waiting == 0;
  }

  // Presses Ctrl+C (`event` CTRL_C_EVENT) or Ctrl+Break (CTRL_BREAK_EVENT) in
  // the child's console, through the child program of the tests, which
  // joins that console to do it. False when that failed.
  bool pressControl(DWORD event) {
    std::wstring program = SOBESEDNIK_CHILD_PROGRAM;
    std::replace(program.begin(), program.end(), L'/', L'\\');
    std::wstring command =
        quoted(program) + L" control " + std::to_wstring(pid()) + L" " + std::to_wstring(event);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION helper{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                          nullptr, nullptr, &startup, &helper))
      return false;
    ::CloseHandle(helper.hThread);
    ::WaitForSingleObject(helper.hProcess, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(helper.hProcess, &code);
    ::CloseHandle(helper.hProcess);
    return code == 0;
  }

  // Reads standard output (standard error) until it holds `lines` line
  // breaks, the output ends or nothing more comes for `timeoutMs`. What is
  // read here is not part of the Result.
  std::string readLines(int lines, int timeoutMs = 20'000) { return out_.take(lines, timeoutMs); }
  std::string readErrorLines(int lines, int timeoutMs = 20'000) {
    return err_.take(lines, timeoutMs);
  }

  struct Result {
    std::string out;  // what standard output still held
    std::string err;
    int status;  // the exit status; 137 after kill(), as SIGKILL gives on POSIX
  };

  // Terminates the child now, then the rest of both outputs.
  Result kill() {
    ::TerminateProcess(process_.hProcess, 137);
    return finish();
  }

  // Closes standard input, reads both outputs to their end and waits.
  Result finish() {
    closeInput();
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    ::CloseHandle(process_.hProcess);
    process_.hProcess = nullptr;
    return Result{out_.rest(), err_.rest(), static_cast<int>(code)};
  }

 private:
  static constexpr DWORD kPipeSize = 1 << 20;

  // One output of the child, read on a thread of its own.
  class Output {
   public:
    ~Output() {
      if (reader_.joinable()) reader_.join();
      if (pipe_ != nullptr) ::CloseHandle(pipe_);
    }
    void start(HANDLE pipe) {
      pipe_ = pipe;
      reader_ = std::thread([this] { readAll(); });
    }
    // Up to the `lines`-th line break still unread, waiting for it at most
    // `timeoutMs` since the last byte came.
    std::string take(int lines, int timeoutMs) {
      std::unique_lock<std::mutex> lock(mutex_);
      std::size_t end = taken_;
      for (int found = 0; found < lines;) {
        const std::size_t lineBreak = text_.find('\n', end);
        if (lineBreak != std::string::npos) {
          end = lineBreak + 1;
          ++found;
          continue;
        }
        const std::size_t size = text_.size();
        if (ended_ || !grown_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                       [&] { return ended_ || text_.size() > size; })) {
          end = text_.size();
          break;
        }
      }
      std::string part = text_.substr(taken_, end - taken_);
      taken_ = end;
      return part;
    }
    // Everything not taken, once the output has ended.
    std::string rest() {
      if (reader_.joinable()) reader_.join();
      std::string part = text_.substr(taken_);
      taken_ = text_.size();
      return part;
    }

   private:
    void readAll() {
      char buffer[4096];
      DWORD got = 0;
      while (::ReadFile(pipe_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        const std::lock_guard<std::mutex> lock(mutex_);
        text_.append(buffer, got);
        grown_.notify_all();
      }
      const std::lock_guard<std::mutex> lock(mutex_);
      ended_ = true;
      grown_.notify_all();
    }

    HANDLE pipe_ = nullptr;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable grown_;
    std::string text_;
    std::size_t taken_ = 0;
    bool ended_ = false;
  };

  static std::wstring wide(const std::string& utf8) {
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                          length);
    return text;
  }

  static std::wstring windowsPath(const std::filesystem::path& path) {
    std::wstring text = path.wstring();
    std::replace(text.begin(), text.end(), L'/', L'\\');
    return text;
  }

  // `argument` as CommandLineToArgvW reads it back.
  static std::wstring quoted(const std::wstring& argument) {
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
      if (c == L'\\') {
        ++backslashes;
        continue;
      }
      text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
      backslashes = 0;
      text += c;
    }
    text.append(2 * backslashes, L'\\');
    return text + L"\"";
  }

  PROCESS_INFORMATION process_{};
  HANDLE in_ = nullptr;
  HANDLE inRead_ = nullptr;  // a copy of the child's end, to see what it has read
  Output out_;
  Output err_;
};

}  // namespace sobesednik::testing
