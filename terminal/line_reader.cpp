#include "line_reader.h"

namespace sobesednik {

std::optional<std::string> LineReader::takeLine() {
  // The LF of a CR LF whose CR ended the last line.
  if (afterCr_ && start_ < pending_.size()) {
    afterCr_ = false;
    if (pending_[start_] == '\n') ++start_;
  }
  const std::size_t lineBreak = pending_.find_first_of("\r\n", start_);
  if (lineBreak == std::string::npos) {
    // Keep only the unfinished line.
    pending_.erase(0, start_);
    start_ = 0;
    if (!ended_ || pending_.empty()) return std::nullopt;
    std::string last = std::move(pending_);
    pending_.clear();
    return last;
  }
  std::string line = pending_.substr(start_, lineBreak - start_);
  start_ = lineBreak + 1;
  afterCr_ = pending_[lineBreak] == '\r';
  return line;
}

}  // namespace sobesednik
