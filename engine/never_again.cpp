#include "never_again.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base_names.h"
#include "key_line.h"

namespace sobesednik {
namespace {

using Lines = std::vector<std::string>;

// Removes the first reply of the key line `line` that is `reply`.
bool removeReplyFrom(std::string& line, std::string_view reply) {
  const std::size_t delimiter = findKeyDelimiter(line);
  if (delimiter == std::string::npos) return false;
  std::vector<std::string_view> replies = splitReplies(line, delimiter);
  const auto found = std::find(replies.begin(), replies.end(), reply);
  if (found == replies.end()) return false;
  replies.erase(found);
  line = joinReplies(line, delimiter, replies);
  return true;
}

}  // namespace

NeverAgainOutcome removeReply(BaseFolder& folder, BaseLists& lists, const ReplyOrigin& origin,
                              std::string_view reply) {
  if (origin.file.empty() || !origin.line) return NeverAgainOutcome::kNoSource;
  LineList& list = lists.of(origin.file);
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
