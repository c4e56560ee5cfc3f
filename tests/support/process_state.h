// What a child process is doing now, read from /proc, so that a test can
// wait until the child has reached a given point (caught a signal, waits in
// a given system call) before it acts, instead of guessing a time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace sobesednik::testing {

// Whether the process `pid` has a handler of its own for `signal`.
inline bool catchesSignal(pid_t pid, int signal) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("SigCgt:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  }
  return false;
}

// The number of the system call in which the process `pid` waits now; -1
// while it runs, or when that cannot be read.
inline long waitingInSystemCall(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string first;
  if (!(in >> first) || first == "running") return -1;
  try {
    return std::stol(first);
  } catch (const std::exception&) {
    return -1;
  }
}

// Whether the process `pid` has ended and waits to be reaped (a zombie).
inline bool hasEnded(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const std::size_t name = stat.rfind(')');
  return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'Z';
}

// Checks `reached` every millisecond or so until it is true; false when it
// is still false after `limit`, a bound for a test that fails, not a timing.
inline bool waitUntil(const std::function<bool()>& reached,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!reached()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace sobesednik::testing
