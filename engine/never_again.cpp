#include "never_again.h"

#include <optional>
#include <string>
#include <vector>

#include "base_names.h"
#include "key_line.h"

namespace sobesednik {
namespace {

using Lines = std::vector<std::string>;

// Removes the reply `reply` from the key line `line`: a reply stands right
// after the key delimiter or after a ";", and ends with a ";" or the line.
bool removeReplyFrom(std::string& line, std::string_view reply) {
  const std::size_t delimiter = findKeyDelimiter(line);
  if (delimiter == std::string::npos) return false;
  for (std::size_t at = line.find(reply, delimiter + 1); at != std::string::npos;
       at = line.find(reply, at + 1)) {
    const bool starts = at == delimiter + 1 || line[at - 1] == ';';
    const std::size_t end = at + reply.size();
    if (!starts) continue;
    if (end < line.size() && line[end] == ';') {
      line.erase(at, reply.size() + 1);
      return true;
    }
    if (end == line.size()) {
      // The last reply of a line without a final ";": its ";" before goes too.
      const bool afterTerminator = at > delimiter + 1;
      line.erase(afterTerminator ? at - 1 : at);
      return true;
    }
  }
  return false;
}

LineList& listOf(BaseLists& lists, std::string_view file) {
  if (file == kWordsDat) return lists.words;
  if (file == kW1Dat) return lists.w1;
  if (file == kW2Dat) return lists.w2;
  if (file == kPovtorDat) return lists.povtor;
  if (file == kXDat) return lists.x;
  return lists.pause;
}

}  // namespace

NeverAgainOutcome removeReply(BaseFolder& folder, BaseLists& lists, const ReplyOrigin& origin,
                              std::string_view reply) {
  if (origin.file.empty() || !origin.line) return NeverAgainOutcome::kNoSource;
  LineList& list = listOf(lists, origin.file);
  folder.load(origin.file, list);
  Lines lines = list.lines();

  // The line drawn when it still stands at its place, else the first that fits.
  auto fits = [&](std::size_t i) {
    if (origin.source != ReplySource::kKeyword) return lines[i] == origin.lineText;
    if (i == 0 || learningKey(lines[i]) != std::string_view(origin.key)) return false;
    std::string probe = lines[i];
    return removeReplyFrom(probe, reply);
  };
  std::optional<std::size_t> found;
  if (*origin.line < lines.size() && lines[*origin.line] == origin.lineText && fits(*origin.line))
    found = origin.line;
  for (std::size_t i = 0; i < lines.size() && !found; ++i)
    if (fits(i)) found = i;
  if (!found) return NeverAgainOutcome::kNotFound;

  if (origin.source == ReplySource::kKeyword) {
    removeReplyFrom(lines[*found], reply);
  } else {
    const bool mustKeepOne =
        origin.file == kPovtorDat || origin.file == kXDat || origin.file == kPauseDat;
    if (mustKeepOne && lines.size() == 1) return NeverAgainOutcome::kLastLine;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*found));
  }
  list.assign(std::move(lines), std::nullopt);
  folder.save(origin.file, list);
  return NeverAgainOutcome::kRemoved;
}

}  // namespace sobesednik
