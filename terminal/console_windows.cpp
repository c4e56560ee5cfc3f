// The terminal's seam on Windows. A console is read with ReadConsoleW and
// written with WriteConsoleW, so UTF-8 goes in and out whatever its code
// pages are; a pipe or a file passes bytes. Standard input is read on a
// thread of its own, so that a wait for it can end with a timeout or at an
// interrupt while the read itself goes on. Ctrl+C, Ctrl+Break and the
// closing of the console reach a handler on a thread of the system: it ends
// the program with 130, or, while an InterruptCatcher lives, sets the flag
// and wakes the waits.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "console_control.h"
#include "options.h"
#include "system_console.h"
#include "windows_text.h"

namespace sobesednik {
namespace {

std::atomic<bool> interruptedFlag{false};
std::atomic<bool> resizedFlag{false};  // a console tells no resize
std::atomic<bool> catching{false};
const HANDLE interruptEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);

HANDLE handleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
}

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

// What the reading thread has read of standard input and not yet handed
// out; `ready` is set while `pending` holds bytes or the input has ended.
struct StandardInput {
  std::mutex mutex;
  std::string pending;
  bool ended = false;
  HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

// Reads the next piece of the console `handle` as UTF-8; false at its end
// (Ctrl+Z at the start of a line) or on an error. A read that Ctrl+C cut
// short gives nothing and goes on.
bool readConsole(HANDLE handle, std::string& bytes) {
  wchar_t buffer[4096];
  DWORD got = 0;
  if (!::ReadConsoleW(handle, buffer, 4096, &got, nullptr))
    return ::GetLastError() == ERROR_OPERATION_ABORTED;
  if (got > 0 && buffer[0] == L'\x1a') return false;
  bytes = utf8Of(std::wstring_view(buffer, got));
  return true;
}

bool readBytes(HANDLE handle, std::string& bytes) {
  char buffer[1 << 16];
  DWORD got = 0;
  ::SetLastError(ERROR_SUCCESS);
  if (!::ReadFile(handle, buffer, sizeof buffer, &got, nullptr) || got == 0) return false;
  bytes.assign(buffer, got);
  return true;
}

// Runs on the reading thread until the input ends; the program may end
// while it waits in a read.
void readStandardInput(StandardInput& input) {
  const HANDLE handle = ::GetStdHandle(STD_INPUT_HANDLE);
  const bool console = isConsole(handle);
  for (;;) {
    std::string bytes;
    const bool more = console ? readConsole(handle, bytes) : readBytes(handle, bytes);
    const std::lock_guard<std::mutex> lock(input.mutex);
    input.pending += bytes;
    input.ended = !more;
    if (!input.pending.empty() || input.ended) ::SetEvent(input.ready);
    if (!more) return;
  }
}

// The reader of standard input, started at its first use and never
// destroyed, since its thread may outlive every caller.
StandardInput& standardInput() {
  static StandardInput* input = [] {
    auto* made = new StandardInput;
    std::thread(readStandardInput, std::ref(*made)).detach();
    return made;
  }();
  return *input;
}

}  // namespace

BOOL WINAPI onConsoleControl(DWORD) {
  if (!catching.load()) ::ExitProcess(kExitInterrupted);
  interruptedFlag.store(true);
  ::SetEvent(interruptEvent);
  return TRUE;
}

void prepareStandardStreams() {
  for (std::FILE* stream : {stdin, stdout, stderr}) ::_setmode(::_fileno(stream), _O_BINARY);
  for (DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode))
      ::SetConsoleMode(handle, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
  ::SetConsoleCtrlHandler(nullptr, FALSE);  // Ctrl+C even in a new process group
  ::SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

std::vector<std::string> programArguments(int, char*[]) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(utf8Of(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

bool isTerminal(std::FILE* stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(handleOf(stream), &mode) &&
         (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::optional<std::size_t> terminalWidth(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (!::GetConsoleScreenBufferInfo(handle, &info)) return std::nullopt;
  const int width = info.srWindow.Right - info.srWindow.Left + 1;
  if (width <= 0) return std::nullopt;
  return static_cast<std::size_t>(width);
}

bool writeText(std::FILE* stream, std::string_view text) {
  const HANDLE handle = handleOf(stream);
  if (!isConsole(handle)) return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  std::fflush(stream);
  const std::wstring wide = wideOf(text);
  std::size_t done = 0;
  while (done < wide.size()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
    if (!::WriteConsoleW(handle, wide.data() + done, size, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

InputWait waitForInput(std::string& bytes, std::optional<std::chrono::milliseconds> limit,
                       const std::atomic<bool>* interrupted) {
  StandardInput& input = standardInput();
  for (;;) {
    {
      const std::lock_guard<std::mutex> lock(input.mutex);
      if (!input.pending.empty()) {
        bytes += input.pending;
        input.pending.clear();
        if (!input.ended) ::ResetEvent(input.ready);
        return InputWait::kData;
      }
      if (input.ended) return InputWait::kEnded;
      ::ResetEvent(input.ready);
    }
    if (interrupted != nullptr && interrupted->load()) return InputWait::kInterrupted;
    const HANDLE events[] = {input.ready, interruptEvent};
    const DWORD wait = limit ? static_cast<DWORD>(limit->count()) : INFINITE;
    if (::WaitForMultipleObjects(interrupted != nullptr ? 2 : 1, events, FALSE, wait) ==
        WAIT_TIMEOUT)
      return InputWait::kTimedOut;
  }
}

InterruptCatcher::InterruptCatcher() {
  interruptedFlag.store(false);
  ::ResetEvent(interruptEvent);
  catching.store(true);
}

InterruptCatcher::~InterruptCatcher() {
  catching.store(false);
}

const std::atomic<bool>& InterruptCatcher::interrupted() const {
  return interruptedFlag;
}

std::atomic<bool>& InterruptCatcher::resized() {
  return resizedFlag;
}

WholeText readWholeText(const std::string& file) {
  WholeText text;
  if (file == "-") {
    for (;;) {
      const InputWait step = waitForInput(text.bytes, std::nullopt, &interruptedFlag);
      if (step == InputWait::kInterrupted) text.outcome = WholeText::Outcome::kInterrupted;
      if (step != InputWait::kData) return text;
    }
  }
  const HANDLE handle = ::CreateFileW(widePath(file).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    text.outcome = WholeText::Outcome::kFailed;
    text.error = systemMessage(::GetLastError());
    return text;
  }
  for (;;) {
    if (interruptedFlag.load()) {
      text.outcome = WholeText::Outcome::kInterrupted;
      break;
    }
    std::string bytes;
    if (!readBytes(handle, bytes)) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_SUCCESS && error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) {
        text.outcome = WholeText::Outcome::kFailed;
        text.error = systemMessage(error);
      }
      break;
    }
    text.bytes += bytes;
  }
  ::CloseHandle(handle);
  return text;
}

}  // namespace sobesednik
