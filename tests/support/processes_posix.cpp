/*
 * Forks two kinds of test children: one that exits at once and is reaped before its id is
 * returned, and one that pauses until its destructor kills and reaps it.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "processes.h"

namespace sobesednik::testing {

ProcessId endedProcessId() {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

RunningChild::RunningChild() {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    for (;;) ::pause();
  }
  id_ = child;
}

RunningChild::~RunningChild() {
  ::kill(static_cast<pid_t>(id_), SIGKILL);
  ::waitpid(static_cast<pid_t>(id_), nullptr, 0);
}

}  // namespace sobesednik::testing
