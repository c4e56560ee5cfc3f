// Lines of a byte stream that arrive piece by piece, as from a pipe.
#pragma once

#include <optional>
#include <string>

namespace sobesednik {

class LineReader {
 public:
  // Reads from the file descriptor `fd`, which the reader does not own.
  explicit LineReader(int fd) : fd_(fd) {}

  // Reads what is available now (one read call, which may block). Returns
  // false at the end of the input or on a read error other than EINTR.
  bool fill();

  // The next complete line without its line break, or nullopt when no line
  // break has arrived yet. A line ends at CR LF, at a lone LF and at a lone
  // CR, so no line holds either. At the end of the input the text after the
  // last line break, if any, is the last line.
  std::optional<std::string> takeLine();

  bool atEnd() const { return ended_; }

 private:
  int fd_;
  bool ended_ = false;
  std::string pending_;  // bytes read and not yet taken, from start_ on
  std::size_t start_ = 0;
  bool afterCr_ = false;  // the last line ended at a CR: an LF next belongs to it
};

}  // namespace sobesednik
