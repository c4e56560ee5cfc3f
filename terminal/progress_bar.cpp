/*
 * Draws teaching progress as one line on the error stream, rewriting that line in place. A frame
 * is drawn at most every 200 ms, but always after a resize and always for the final frame.
 */
#include "progress_bar.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "progress_frame.h"
#include "system_console.h"

namespace sobesednik {

// Uses the console width first, then a positive whole number in COLUMNS, and falls back to 80
// columns.
std::size_t terminalColumns(int fd) {
  if (const std::optional<std::size_t> width = terminalWidth(fd)) return *width;
  if (const char* variable = std::getenv("COLUMNS")) {
    const std::string_view text = variable;
    std::size_t columns = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), columns);
    if (error == std::errc() && end == text.data() + text.size() && columns > 0) return columns;
  }
  return 80;
}

ProgressBar::ProgressBar(std::FILE* err, std::atomic<bool>& resized)
    : err_(err), resized_(resized), columns_(terminalColumns(::fileno(err))) {}

void ProgressBar::update(const TeachJob::Progress& progress) {
  // exchange clears the flag, so each resize causes exactly one new measurement.
  const bool resized = resized_.exchange(false);
  if (resized) columns_ = terminalColumns(::fileno(err_));
  const Clock::time_point now = Clock::now();
  // The frame where done equals total is never skipped, so the bar always ends at its final state.
  if (!resized && progress.done != progress.total && now - drawn_ < std::chrono::milliseconds(200))
    return;
  drawn_ = now;
  const std::string frame = progressFrame(columns_, progress);
  // "\r" returns to the start of the line and "\033[K" erases the rest of it, so a shorter frame
  // leaves no old characters behind.
  writeText(err_, "\r" + frame + "\033[K");
  std::fflush(err_);
  shown_ = true;
}

void ProgressBar::finish() {
  // The line is erased only if a frame was drawn, so a run that showed nothing writes nothing.
  if (shown_) writeText(err_, "\r\033[K");
  std::fflush(err_);
}

}  // namespace sobesednik
