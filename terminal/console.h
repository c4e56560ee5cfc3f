// The terminal's two output streams: the dialogue on standard output and
// status texts and errors on standard error, all UTF-8.
#pragma once

#include <cstdio>
#include <string_view>

namespace sobesednik {

// The dialogue of the terminal: every line is written at once to `out`,
// flushed. On a terminal (`decorated`) the system's lines are red.
class ConsoleTranscript {
 public:
  ConsoleTranscript(std::FILE* out, bool decorated) : out_(out), decorated_(decorated) {}

  // Writes the UTF-8 `line`, the user's (black) or the system's (red).
  void userLine(std::string_view line) { write(line, false); }
  void systemLine(std::string_view line) { write(line, true); }

  // False once a write to `out` has failed (the reader went away).
  bool good() const { return good_; }

  // With `yes`, the next line first erases the terminal line under the
  // cursor (a prompt), so that a remark does not follow the prompt.
  void overwriteNextLine(bool yes = true) { overwrite_ = yes; }

 private:
  void write(std::string_view line, bool system);

  std::FILE* out_;
  bool decorated_;
  bool good_ = true;
  bool overwrite_ = false;
};

// Writes `utf8` and a line break to `err`, flushed.
void writeStatus(std::FILE* err, std::string_view utf8);

}  // namespace sobesednik
