/*
 * Applies hand edits to Base files. Each entry point loads the file into its list, finds the
 * target line, checks the refusals, changes the line through BaseLists and saves. changeLine finds
 * the line by its text, trying the remembered index first. In Words.Dat, both entry points refuse
 * a key that another key line already uses.
 */
#include "base_edit.h"

#include "base_names.h"
#include "key_line.h"

namespace sobesednik {
namespace {

using Kind = BaseEditOutcome::Kind;

// The first key line from line 1 on, line `except` left out, whose key is
// `key`.
std::optional<std::size_t> lineWithKey(const LineList& words, std::string_view key,
                                       std::size_t except) {
  std::size_t i = 1;
  return words.findLine(1, [&](std::string_view line) {
    const std::size_t at = i++;
    return at != except && learningKey(line) == std::optional<std::string_view>(key);
  });
}

// Where `seen` stands now: at `hint` when it still does, else its first line.
std::optional<std::size_t> findSeen(const LineList& list, std::size_t first, std::size_t hint,
                                    std::string_view seen) {
  if (hint >= first && hint < list.count() && list.line(hint) == seen) return hint;
  return list.findLine(first, [seen](std::string_view line) { return line == seen; });
}

}  // namespace

BaseEditOutcome changeLine(BaseFolder& folder, BaseLists& lists, const LineChange& change) {
  const bool words = change.file == kWordsDat;
  LineList& list = lists.of(change.file);
  // Name.Dat may be missing, so it is loaded only if present; every other file must exist, and a
  // failed load throws.
  if (change.file == kNameDat) {
    folder.loadIfPresent(change.file, list);
  } else {
    folder.load(change.file, list);
  }
  const std::optional<std::size_t> at = findSeen(list, words ? 1 : 0, change.line, change.seen);
  if (!at) return {Kind::kGone, 0};
  if (!change.replacement) {
    // In a remark file with one line, that line is the found one, and removing it is refused.
    if (BaseLists::keepsALine(change.file) && list.count() == 1) return {Kind::kLastLine, *at};
    lists.removeLine(change.file, *at);
    folder.save(change.file, list);
    return {Kind::kDone, *at};
  }
  if (words) {
    const std::optional<std::string_view> key = learningKey(*change.replacement);
    // The check runs only when the key changes, so a reply edited under the same key is not
    // refused.
    if (key && *key != learningKey(change.seen)) {
      if (std::optional<std::size_t> other = lineWithKey(list, *key, *at))
        return {Kind::kKeyExists, *other};
    }
  }
  lists.replaceLine(change.file, *at, *change.replacement);
  folder.save(change.file, list);
  return {Kind::kDone, *at};
}

BaseEditOutcome addKeyLine(BaseFolder& folder, BaseLists& lists, std::string keyLine) {
  folder.load(kWordsDat, lists.words);
  if (std::optional<std::string_view> key = learningKey(keyLine)) {
    if (std::optional<std::size_t> other = lineWithKey(lists.words, *key, 0))
      return {Kind::kKeyExists, *other};
  }
  lists.wordsIndex.add(std::move(keyLine));
  folder.save(kWordsDat, lists.words);
  return {Kind::kDone, lists.words.count() - 1};
}

}  // namespace sobesednik
