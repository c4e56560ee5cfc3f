#include "console.h"

namespace sobesednik {
namespace {

constexpr std::string_view kRed = "\x1b[31m";
constexpr std::string_view kPlain = "\x1b[0m";

bool put(std::FILE* out, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

}  // namespace

void ConsoleTranscript::write(std::string_view line, bool system) {
  const bool red = decorated_ && system;
  bool ok = true;
  if (overwrite_) ok = put(out_, "\r\x1b[K");
  overwrite_ = false;
  if (red) ok = put(out_, kRed) && ok;
  ok = put(out_, line) && ok;
  if (red) ok = put(out_, kPlain) && ok;
  ok = put(out_, "\n") && ok;
  ok = std::fflush(out_) == 0 && ok;
  good_ = good_ && ok;
}

void writeStatus(std::FILE* err, std::string_view utf8) {
  put(err, utf8);
  put(err, "\n");
  std::fflush(err);
}

}  // namespace sobesednik
