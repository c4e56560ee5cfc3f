#include "never_again.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base_names.h"
#include "key_line.h"
#include "normalize.h"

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

// The stored inputs of W1.Dat and W2.Dat that the transcript shows as
// `reply` would come back as replies of the memory stage: they go too.
void removeShownInputs(BaseFolder& folder, BaseLists& lists, std::string_view reply) {
  for (const std::string_view name : {kW1Dat, kW2Dat}) {
    LineList& list = lists.memory(name);
    folder.load(name, list);
    bool changed = false;
    for (std::size_t i = list.count(); i-- > 0;) {
      if (normalizePhrase(list.line(i)) != reply) continue;
      lists.removeLine(name, i);
      changed = true;
    }
    if (changed) folder.save(name, list);
  }
}

}  // namespace

NeverAgainOutcome removeReply(BaseFolder& folder, BaseLists& lists, const ReplyOrigin& origin,
                              std::string_view reply) {
  if (origin.file.empty() || !origin.line) return NeverAgainOutcome::kNoSource;
  // A key's reply is found as written, its blanks unfilled.
  if (origin.source == ReplySource::kKeyword && !origin.written.empty()) reply = origin.written;
  LineList& list = lists.of(origin.file);
  folder.load(origin.file, list);

  // The line drawn when it still stands at its place, else the first that fits.
  auto fits = [&](std::string_view line, std::size_t i) {
    if (origin.source != ReplySource::kKeyword) return line == origin.lineText;
    if (i == 0 || learningKey(line) != std::string_view(origin.key)) return false;
    std::string probe(line);
    return removeReplyFrom(probe, reply);
  };
  std::optional<std::size_t> found;
  const std::size_t drawn = *origin.line;
  if (drawn < list.count() && list.line(drawn) == origin.lineText && fits(list.line(drawn), drawn))
    found = drawn;
  std::size_t i = 0;
  if (!found) found = list.findLine(0, [&](std::string_view line) { return fits(line, i++); });
  if (!found) return NeverAgainOutcome::kNotFound;

  if (origin.source == ReplySource::kKeyword) {
    std::string line = list.line(*found);
    removeReplyFrom(line, reply);
    lists.replaceLine(origin.file, *found, std::move(line));
  } else {
    if (BaseLists::keepsALine(origin.file) && list.count() == 1)
      return NeverAgainOutcome::kLastLine;
    lists.removeLine(origin.file, *found);
  }
  folder.save(origin.file, list);
  if (origin.source == ReplySource::kKeyword) removeShownInputs(folder, lists, reply);
  return NeverAgainOutcome::kRemoved;
}

}  // namespace sobesednik
