// A program run as a child process in a given folder, with pipes on its three
// standard streams, that can be killed at any moment: ChildProcess, one
// header per system with the same members (child_process_posix.h,
// child_process_windows.h, which adds the console's interrupt keys).
#pragma once

#ifdef _WIN32
#include "child_process_windows.h"
#else
#include "child_process_posix.h"
#endif
