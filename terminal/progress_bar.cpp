#include "progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "progress_frame.h"

namespace sobesednik {

std::size_t terminalColumns(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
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
  const bool resized = resized_.exchange(false);
  if (resized) columns_ = terminalColumns(::fileno(err_));
  const Clock::time_point now = Clock::now();
  if (!resized && progress.done != progress.total && now - drawn_ < std::chrono::milliseconds(200))
    return;
  drawn_ = now;
  const std::string frame = progressFrame(columns_, progress);
  std::fprintf(err_, "\r%s\033[K", frame.c_str());
  std::fflush(err_);
  shown_ = true;
}

void ProgressBar::finish() {
  if (shown_) std::fputs("\r\033[K", err_);
  std::fflush(err_);
}

}  // namespace sobesednik
