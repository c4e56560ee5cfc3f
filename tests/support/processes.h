// Other processes for the tests of what the Base folder does about them: one
// that has ended, and one that runs while a test needs it (processes_posix.cpp,
// processes_windows.cpp).
#pragma once

#include "env.h"

namespace sobesednik::testing {

// The id of a child process that has ended and been waited for.
ProcessId endedProcessId();

// A child process that does nothing until the object is destroyed, which
// kills it and waits for its end.
class RunningChild {
 public:
  RunningChild();
  ~RunningChild();
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;

  ProcessId id() const { return id_; }

 private:
  ProcessId id_ = 0;
  void* handle_ = nullptr;  // Windows: the process's handle
};

}  // namespace sobesednik::testing
