// Lines of a byte stream that arrive piece by piece, as from a pipe; the
// reading itself is the caller's (waitForInput in system_console.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sobesednik {

class LineReader {
 public:
  // Takes the next `bytes` of the stream.
  void append(std::string_view bytes) { pending_ += bytes; }

  // Tells that the stream has ended: what follows its last line break is
  // its last line.
  void end() { ended_ = true; }

  // The next complete line without its line break, or nullopt when no line
  // break has arrived yet. A line ends at CR LF, at a lone LF and at a lone
  // CR, so no line holds either. At the end of the input the text after the
  // last line break, if any, is the last line.
  std::optional<std::string> takeLine();

  bool atEnd() const { return ended_; }

 private:
  bool ended_ = false;
  std::string pending_;  // bytes read and not yet taken, from start_ on
  std::size_t start_ = 0;
  bool afterCr_ = false;  // the last line ended at a CR: an LF next belongs to it
};

}  // namespace sobesednik
