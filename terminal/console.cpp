/*
 * Writes the terminal dialogue and status texts, and colours the system's lines red with ANSI
 * escapes when the output is decorated.
 */
#include "console.h"

#include "system_console.h"

namespace sobesednik {
namespace {

constexpr std::string_view kRed = "\x1b[31m";
constexpr std::string_view kPlain = "\x1b[0m";

}  // namespace

void ConsoleTranscript::write(std::string_view line, bool system) {
  const bool red = decorated_ && system;
  bool ok = true;
  // The carriage return and erase-to-end-of-line clear a prompt left on the cursor's line, and
  // resetting the flag limits this to one line.
  if (overwrite_) ok = writeText(out_, "\r\x1b[K");
  overwrite_ = false;
  if (red) ok = writeText(out_, kRed) && ok;
  ok = writeText(out_, line) && ok;
  if (red) ok = writeText(out_, kPlain) && ok;
  ok = writeText(out_, "\n") && ok;
  ok = std::fflush(out_) == 0 && ok;
  good_ = good_ && ok;
}

void writeStatus(std::FILE* err, std::string_view utf8) {
  writeText(err, utf8);
  writeText(err, "\n");
  std::fflush(err);
}

}  // namespace sobesednik
