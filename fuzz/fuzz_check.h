// What the fuzz targets share: checks that stop the run with a message that
// libFuzzer reports as a crash (the input is saved beside it), and printable
// forms of lines for those messages.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace sobesednik::fuzz {

using Lines = std::vector<std::string>;

// Called as fuzz::quoted: for a std::string, std::quoted (<iomanip>) would be
// found as well.
// `text` in double quotes, every byte outside printable ASCII (and the quote
// and backslash) as \xHH. Example: "a\r" -> "\"a\\x0D\"".
inline std::string quoted(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
      out.push_back(c);
    } else {
      out += "\\x";
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    }
  }
  return out + "\"";
}

// Prints `message` and aborts, which libFuzzer reports as a crash.
[[noreturn]] inline void fail(const std::string& message) {
  std::fprintf(stderr, "\n*** FUZZ CHECK FAILED: %s\n\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void require(bool ok, const std::string& message) {
  if (!ok) fail(message);
}

// Where two lists of lines first differ, for a message; empty when they are
// equal. Example: {"a","b"} and {"a","c"} ->
// "line 1 differs from character 0: expected \"b\", got \"c\" (...)".
inline std::string firstDifference(const Lines& expected, const Lines& got) {
  const std::size_t common = std::min(expected.size(), got.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (expected[i] != got[i]) {
      const std::size_t at = static_cast<std::size_t>(
          std::mismatch(expected[i].begin(), expected[i].end(), got[i].begin(), got[i].end())
              .first -
          expected[i].begin());
      return "line " + std::to_string(i) + " differs from character " + std::to_string(at) +
             ": expected " + fuzz::quoted(expected[i]) + ", got " + fuzz::quoted(got[i]) + " (" +
             std::to_string(expected.size()) + " lines expected, " + std::to_string(got.size()) +
             " got)";
    }
  }
  if (expected.size() != got.size()) {
    const Lines& longer = expected.size() > got.size() ? expected : got;
    return std::to_string(expected.size()) + " lines expected, " + std::to_string(got.size()) +
           " got; the first extra line of the " +
           (expected.size() > got.size() ? "expected" : "result") + " is " +
           fuzz::quoted(longer[common]);
  }
  return {};
}

// Requires `got` to equal `expected`, naming `what` and the first difference.
inline void requireSameLines(const Lines& expected, const Lines& got, const std::string& what) {
  if (expected != got) fail(what + ": " + firstDifference(expected, got));
}

// What every reader promises for any input of `inputSize` bytes: no line
// holds a CR or LF, and every character and every line break comes from a
// byte of its own (the last line needs no break), so the lines never hold more
// than the input.
inline void requireSaneLines(const Lines& lines, std::size_t inputSize, const std::string& what) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find_first_of("\r\n") != std::string::npos)
      fail(what + ": line " + std::to_string(i) + " holds a line break: " + fuzz::quoted(lines[i]));
    total += lines[i].size();
  }
  if (total + lines.size() > inputSize + 1)
    fail(what + ": " + std::to_string(lines.size()) + " lines of " + std::to_string(total) +
         " characters from an input of " + std::to_string(inputSize) + " bytes");
}

}  // namespace sobesednik::fuzz
