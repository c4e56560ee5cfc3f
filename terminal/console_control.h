// The handler of the console's control events on Windows, as
// SetConsoleCtrlHandler calls it on a thread of the system.
#pragma once

#include <windows.h>

namespace sobesednik {

// Ctrl+C, Ctrl+Break and the closing of the console (`event`, which it does
// not look at) end the program with kExitInterrupted, or, while an
// InterruptCatcher lives, set its flag, wake the waits and return TRUE (the
// event is handled).
BOOL WINAPI onConsoleControl(DWORD event);

}  // namespace sobesednik
