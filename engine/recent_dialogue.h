// The end of the dialogue as shown: its last two lines, all that a say
// command reads of it. A say command adds its phrase and its reply, an idle
// remark one line, and a new dialogue empties it.
#pragma once

#include <string>

namespace sobesednik {

class RecentDialogue {
 public:
  // Adds `line` as the newest line of the dialogue.
  void append(std::string line) {
    beforeLast_ = std::move(last_);
    last_ = std::move(line);
    if (lines_ < 2) ++lines_;
  }

  // The line before the last (PrevPhrase); empty while the dialogue holds
  // fewer than two lines.
  const std::string& lineBeforeLast() const { return lines_ >= 2 ? beforeLast_ : kNoLine; }

  // Forgets every line, as a new dialogue starts.
  void clear() {
    last_.clear();
    beforeLast_.clear();
    lines_ = 0;
  }

 private:
  static inline const std::string kNoLine;
  std::string last_;
  std::string beforeLast_;
  int lines_ = 0;  // up to 2
};

}  // namespace sobesednik
