#include "base_line_rules.h"

#include "base_names.h"
#include "key_line.h"
#include "texts.h"
#include "upper_fold.h"

namespace sobesednik {
namespace {

bool spaceAtAnEnd(std::string_view text) {
  return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

// Two spaces or more at the start or the end of `text`.
bool spacesAtAnEnd(std::string_view text) {
  return text.starts_with("  ") || text.ends_with("  ");
}

}  // namespace

std::optional<std::string> refuseKeyLine(std::string_view line) {
  if (line.empty()) return text::emptyLineRefused();
  const std::size_t delimiter = findKeyDelimiter(line);
  if (delimiter == std::string_view::npos) return text::keyDelimiterMissing();
  const std::string_view key = line.substr(0, delimiter);
  if (key.find(';') != std::string_view::npos) return text::semicolonInKey();
  if (key.find_first_not_of(' ') == std::string_view::npos) return text::keyOfSpacesOnly();
  if (spacesAtAnEnd(key)) return text::spaceAroundKey();
  const std::string_view replies = line.substr(delimiter + 1);
  if (replies.empty()) return std::nullopt;
  if (replies.back() != ';') return text::replyUnterminated();
  std::vector<std::string_view> pieces = splitReplies(line, delimiter);
  pieces.pop_back();  // the empty piece after the last ";"
  for (std::string_view reply : pieces)
    if (std::optional<std::string> why = refuseReply(reply)) return why;
  return std::nullopt;
}

std::optional<std::string> refuseReply(std::string_view reply) {
  if (reply.empty()) return text::emptyReplyRefused();
  if (reply.find(';') != std::string_view::npos) return text::semicolonInReply();
  if (spaceAtAnEnd(reply)) return text::spaceAroundReply();
  return std::nullopt;
}

std::optional<std::string> refuseLine(std::string_view file, std::string_view line) {
  if (file == kWordsDat) return refuseKeyLine(line);
  if (line.empty()) return text::emptyLineRefused();
  return std::nullopt;
}

std::string keyLineAsStored(std::string_view line) {
  const std::size_t delimiter = findKeyDelimiter(line);
  if (delimiter == std::string_view::npos) return std::string(line);
  std::string stored = upperFold(line.substr(0, delimiter));
  stored += line.substr(delimiter);
  if (stored.size() > delimiter + 1 && stored.back() != ';') stored += ';';
  return stored;
}

}  // namespace sobesednik
