// The child program of the Windows tests, which stands for another program
// on the same Base folder:
//   child_program exit          ends at once
//   child_program wait          waits until it is killed
//   child_program lock <folder> <event>
//                               locks the Base folder in <folder>, sets the
//                               named event <event> and waits
//   child_program hold <file> <event>
//                               opens <file> for reading, sharing reading and
//                               writing but not deletion, sets <event> and
//                               waits
//   child_program control <process id> <event>
//                               joins the console of that process and
//                               raises the console event <event> (0:
//                               Ctrl+C) for every process of the console
//                               but itself
// Exits with 2 on a wrong command line and 3 when the lock, the file or the
// console fails.
#include <windows.h>

#include <cwchar>
#include <string>

#include "base_folder.h"

namespace {

std::string utf8Of(const wchar_t* wide) {
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
  text.resize(text.size() - 1);
  return text;
}

[[noreturn]] void readyAndWait(const wchar_t* event) {
  const HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, event);
  if (ready == nullptr || !::SetEvent(ready)) ::ExitProcess(3);
  for (;;) ::Sleep(INFINITE);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"exit") return 0;
  if (command == L"wait") {
    for (;;) ::Sleep(INFINITE);
  }
  if (command == L"lock" && argc == 4) {
    try {
      sobesednik::BaseFolder folder(utf8Of(argv[2]));
      const sobesednik::BaseFolder::Lock lock = folder.lock(std::chrono::milliseconds(0));
      if (!lock.held()) return 3;
      readyAndWait(argv[3]);
    } catch (const std::exception&) {
      return 3;
    }
  }
  if (command == L"hold" && argc == 4) {
    const HANDLE file = ::CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 3;
    readyAndWait(argv[3]);
  }
  if (command == L"control" && argc == 4) {
    ::FreeConsole();
    if (!::AttachConsole(std::wcstoul(argv[2], nullptr, 10))) return 3;
    ::SetConsoleCtrlHandler(nullptr, TRUE);
    return ::GenerateConsoleCtrlEvent(std::wcstoul(argv[3], nullptr, 10), 0) ? 0 : 3;
  }
  return 2;
}
