/*
 * Reads a key line: finds the delimiter that ends the key, takes the learning key before it, picks
 * one reply by its draw number, and splits the replies into pieces or joins them back. Draws from
 * 2 on count ";" across the whole line, so a ";" inside the key shifts which text they return.
 */
#include "key_line.h"

namespace sobesednik {

std::size_t findKeyDelimiter(std::string_view line) {
  // Searching from index 1 keeps a "^" at index 0 inside the key.
  return line.find('^', 1);
}

bool hasReplies(std::string_view line) {
  std::size_t d = findKeyDelimiter(line);
  return d != std::string_view::npos && d + 1 < line.size();
}

std::optional<std::string_view> learningKey(std::string_view line) {
  const std::size_t delimiter = findKeyDelimiter(line);
  if (delimiter == std::string_view::npos) return std::nullopt;
  return line.substr(0, delimiter);
}

std::string_view replyAt(std::string_view line, std::size_t delimiter, std::size_t r) {
  std::size_t begin = delimiter + 1;
  if (r >= 2) {
    std::size_t from = 0;  // the ";" are counted from the start of the line
    for (std::size_t k = 1; k < r; ++k) {
      std::size_t terminator = line.find(';', from);
      // The line has too few ";" for this draw.
      if (terminator == std::string_view::npos) return {};
      from = terminator + 1;
    }
    begin = from;
  }
  // Nothing follows the start, e.g. "K^" for r = 1.
  if (begin >= line.size()) return {};
  // The search starts at begin + 1, so a reply that starts with ";" keeps it: "K^;x" with r = 1
  // gives ";x".
  std::size_t end = line.find(';', begin + 1);
  return line.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

std::vector<std::string_view> splitReplies(std::string_view line, std::size_t delimiter) {
  std::vector<std::string_view> replies;
  std::string_view rest = line.substr(delimiter + 1);
  for (;;) {
    const std::size_t end = rest.find(';');
    // When no ";" is left, end is npos and the whole rest becomes the last piece, which is empty
    // after a trailing ";".
    replies.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) return replies;
    rest.remove_prefix(end + 1);
  }
}

std::string joinReplies(std::string_view line, std::size_t delimiter,
                        const std::vector<std::string_view>& replies) {
  std::string joined(line.substr(0, delimiter + 1));
  for (std::size_t i = 0; i < replies.size(); ++i) {
    if (i > 0) joined += ';';
    joined += replies[i];
  }
  return joined;
}

}  // namespace sobesednik
