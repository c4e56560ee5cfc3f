#include "base_line_rules.h"

#include "base_names.h"
#include "cp1251.h"
#include "key_line.h"
#include "reply_blanks.h"
#include "texts.h"
#include "upper_fold.h"
#include "user_name.h"

namespace sobesednik {
namespace {

bool spaceAtAnEnd(std::string_view text) {
  return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

// Two spaces or more at the start or the end of `text`.
bool spacesAtAnEnd(std::string_view text) {
  return text.starts_with("  ") || text.ends_with("  ");
}

// Why a text holds a blank that the program does not fill; nothing when it
// holds none.
std::optional<std::string> refuseUnknownBlank(std::string_view text) {
  if (std::optional<std::string_view> blank = unknownBlank(text))
    return text::unknownBlankRefused(cp1251ToUtf8(*blank));
  return std::nullopt;
}

// Why a key holds a blank where it cannot stand: the one blank a key may
// hold is «{имя}» at its end. A key is matched folded to capitals, so its
// blanks count in either case.
std::optional<std::string> refuseBlankInKey(std::string_view key) {
  const std::string_view text = nameKeyText(key).value_or(key);
  const std::optional<std::string_view> blank = blankLike(text);
  if (!blank) return std::nullopt;
  if (!isBlankInAnyCase(*blank)) return text::unknownBlankRefused(cp1251ToUtf8(*blank));
  return text::blankInKeyRefused();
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
  if (std::optional<std::string> why = refuseBlankInKey(key)) return why;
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
  return refuseUnknownBlank(reply);
}

std::optional<std::string> refuseLine(std::string_view file, std::string_view line) {
  if (file == kWordsDat) return refuseKeyLine(line);
  if (line.empty()) return text::emptyLineRefused();
  if (file == kNameDat && !isName(line)) return text::nameRefused();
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
