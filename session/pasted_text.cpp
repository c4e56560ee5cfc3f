#include "pasted_text.h"

#include <cstddef>

namespace sobesednik {

namespace {

// The length of the line break at `at`, 0 when none starts there.
std::size_t lineBreakAt(std::string_view text, std::size_t at) {
  const std::string_view rest = text.substr(at);
  if (rest.empty()) return 0;
  switch (rest[0]) {
    case '\n':
    case '\v':
    case '\f':
    case '\r':
      return 1;
    default:
      break;
  }
  if (rest.starts_with("\xC2\x85")) return 2;
  if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) return 3;
  return 0;
}

// The length of the line break that ends at `end`, 0 when none does.
std::size_t lineBreakBefore(std::string_view text, std::size_t end) {
  for (std::size_t length = 1; length <= 3 && length <= end; ++length)
    if (lineBreakAt(text.substr(0, end), end - length) == length) return length;
  return 0;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::string pastedLine(std::string_view pasted) {
  std::size_t begin = 0;
  std::size_t end = pasted.size();
  while (std::size_t length = lineBreakAt(pasted.substr(0, end), begin)) begin += length;
  while (end > begin) {
    const std::size_t length = lineBreakBefore(pasted.substr(begin), end - begin);
    if (length == 0) break;
    end -= length;
  }
  const std::string_view text = pasted.substr(0, end);

  std::string line;
  line.reserve(end - begin);
  for (std::size_t i = begin; i < end;) {
    if (lineBreakAt(text, i) == 0 && !isBlank(text[i])) {
      line.push_back(text[i++]);
      continue;
    }
    // A run of blanks and line breaks: kept as it is when it holds no line
    // break, one space when it does.
    std::size_t runEnd = i;
    bool breaks = false;
    while (runEnd < end) {
      if (const std::size_t length = lineBreakAt(text, runEnd)) {
        breaks = true;
        runEnd += length;
      } else if (isBlank(text[runEnd])) {
        ++runEnd;
      } else {
        break;
      }
    }
    if (breaks)
      line.push_back(' ');
    else
      line.append(text.substr(i, runEnd - i));
    i = runEnd;
  }
  return line;
}

}  // namespace sobesednik
