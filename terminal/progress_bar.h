// The teach's progress on one line of a terminal, redrawn in place, at most
// five times a second, and at once when the terminal's width changes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>

#include "teach_job.h"

namespace sobesednik {

// The width of the terminal on the file descriptor `fd` (terminalWidth); else
// the number in the environment variable COLUMNS; else 80.
std::size_t terminalColumns(int fd);

class ProgressBar {
 public:
  // Draws on `err`, a terminal. `resized`, which must outlive the bar, turns
  // true when the terminal's width changes (a SIGWINCH handler sets it); the
  // bar sets it back to false when it has measured the new width.
  ProgressBar(std::FILE* err, std::atomic<bool>& resized);

  // Redraws the line with `progress` (progressFrame), unless it was drawn
  // less than 200 ms ago, the teach is not done and the width is unchanged.
  void update(const TeachJob::Progress& progress);

  // Erases the bar's line, so that what follows starts on a line of its own.
  void finish();

 private:
  using Clock = std::chrono::steady_clock;

  std::FILE* err_;
  std::atomic<bool>& resized_;
  std::size_t columns_;
  Clock::time_point drawn_{};
  bool shown_ = false;
};

}  // namespace sobesednik
