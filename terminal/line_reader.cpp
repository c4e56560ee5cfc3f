#include "line_reader.h"

#include <unistd.h>

#include <cerrno>

namespace sobesednik {

bool LineReader::fill() {
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ended_ = true;
      return false;
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
}

std::optional<std::string> LineReader::takeLine() {
  const std::size_t lf = pending_.find('\n', start_);
  if (lf == std::string::npos) {
    // Keep only the unfinished line.
    pending_.erase(0, start_);
    start_ = 0;
    if (!ended_ || pending_.empty()) return std::nullopt;
    std::string last = std::move(pending_);
    pending_.clear();
    return last;
  }
  const std::size_t end = lf > start_ && pending_[lf - 1] == '\r' ? lf - 1 : lf;
  std::string line = pending_.substr(start_, end - start_);
  start_ = lf + 1;
  return line;
}

}  // namespace sobesednik
