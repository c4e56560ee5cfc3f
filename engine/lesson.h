// What one say command added to the phrase base: exactly what it filed in
// W1.Dat or W2.Dat, the key line it added to Words.Dat and the reply it
// attached to a key's line, and the user's name that a key learned, so that the command's lesson
// can be taken back by content (forget_lesson.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sobesednik {

struct Lesson {
  std::string_view filedIn;      // kW1Dat or kW2Dat when the input was filed; empty otherwise
  std::string filedLine;         // the raw input, appended to filedIn as its last line
  std::string keyLine;           // the new key line of Words.Dat ("KEY^"); empty when none
  std::string attachedKey;       // the key whose line got a reply; empty when none
  std::string attachedReply;     // what was appended to that line: the phrase and ";"
  std::size_t attachedFrom = 0;  // the line's place before it moved to the end
  bool nameChanged = false;      // a key learned a name other than the one known
  std::optional<std::string> nameBefore;  // the name known before; nullopt: none
  std::string nameLearned;                // the name written to Name.Dat

  bool filed() const { return !filedIn.empty(); }
  bool keyLearned() const { return !keyLine.empty(); }
  bool replyAttached() const { return !attachedKey.empty(); }
  // Whether the command changed any Base file.
  bool learnedAnything() const { return filed() || keyLearned() || nameChanged; }
};

}  // namespace sobesednik
