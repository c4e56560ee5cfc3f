/*
 * Starts the tests' child program as another process through CreateProcessW. endedProcessId starts
 * it with "exit" and waits for its end before closing the handle. RunningChild starts it with
 * "wait" and keeps the process handle until the destructor terminates it.
 */
#include <windows.h>

#include <stdexcept>
#include <string>

#include "processes.h"

namespace sobesednik::testing {
namespace {

// Starts the child program of the tests (child_program.cpp) with `argument`.
PROCESS_INFORMATION startChild(const wchar_t* argument) {
  // Each "/" in the program path becomes "\\" before CreateProcessW sees it.
  std::wstring program = SOBESEDNIK_CHILD_PROGRAM;
  for (wchar_t& c : program)
    if (c == L'/') c = L'\\';
  // The program path comes first in the command line, quoted so that a path with spaces stays one
  // argument.
  std::wstring command = L"\"" + program + L"\" " + argument;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
    throw std::runtime_error("cannot start the child program");
  ::CloseHandle(process.hThread);
  // Only the thread handle is closed here, so the caller owns hProcess and must close it.
  return process;
}

}  // namespace

ProcessId endedProcessId() {
  const PROCESS_INFORMATION process = startChild(L"exit");
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ::CloseHandle(process.hProcess);
  return process.dwProcessId;
}

RunningChild::RunningChild() {
  const PROCESS_INFORMATION process = startChild(L"wait");
  id_ = process.dwProcessId;
  // Kept for the destructor, which terminates it, waits on it and closes it.
  handle_ = process.hProcess;
}

RunningChild::~RunningChild() {
  ::TerminateProcess(handle_, 1);
  ::WaitForSingleObject(handle_, INFINITE);
  ::CloseHandle(handle_);
}

}  // namespace sobesednik::testing
