// The terminal's two output streams: the transcript on standard output and
// status texts and errors on standard error, all UTF-8.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "interfaces.h"

namespace sobesednik {

// The transcript of the terminal: every appended line (Windows-1251) is kept,
// one logical line each, and written at once to `out` as UTF-8, flushed. On a
// terminal (`decorated`) the system's lines are red.
class ConsoleTranscript : public Transcript {
 public:
  ConsoleTranscript(std::FILE* out, bool decorated) : out_(out), decorated_(decorated) {}

  void append(std::string_view line, Speaker speaker) override;
  std::size_t count() const override { return lines_.size(); }
  std::string line(std::size_t i) const override;
  void clear() override { lines_.clear(); }

  // False once a write to `out` has failed (the reader went away).
  bool good() const { return good_; }

  // With `yes`, the next line first erases the terminal line under the
  // cursor (a prompt), so that a remark does not follow the prompt.
  void overwriteNextLine(bool yes = true) { overwrite_ = yes; }

 private:
  std::FILE* out_;
  bool decorated_;
  bool good_ = true;
  bool overwrite_ = false;
  std::vector<std::string> lines_;
};

// Writes `utf8` and a line break to `err`, flushed.
void writeStatus(std::FILE* err, std::string_view utf8);

}  // namespace sobesednik
