/*
 * Searches and removes texts in the six Base files through the lists cached in BaseLists.
 * findInBase folds the probe once with searchFold, walks Words.Dat key by key and reply by reply,
 * then scans the five line files. forgetText compares bytes exactly instead of folded letters. It
 * rebuilds the lines of each file it changes and saves that file only when something was removed.
 * Both functions load each file before they read it.
 */
#include "phrase_search.h"

#include <optional>

#include "base_names.h"
#include "key_line.h"
#include "normalize.h"
#include "search_fold.h"

namespace sobesednik {
namespace {

using Part = Occurrence::Part;

// Folds the candidate on every call and looks for the probe, which the caller folded once.
bool holdsFolded(std::string_view text, const std::string& foldedProbe) {
  return searchFold(text).find(foldedProbe) != std::string::npos;
}

// A stored input of W1.Dat or W2.Dat is found as it is stored and as the
// transcript shows it.
bool inputHolds(std::string_view line, const std::string& foldedProbe) {
  // Folds the line once and hands the folded text to both tests, the stored form and the shown
  // end.
  const std::string folded = searchFold(line);
  return folded.find(foldedProbe) != std::string::npos || shownEndHolds(folded, foldedProbe);
}

}  // namespace

std::vector<Occurrence> findInBase(BaseFolder& folder, BaseLists& lists, std::string_view text) {
  std::vector<Occurrence> found;
  const std::string probe = searchFold(text);
  folder.load(kWordsDat, lists.words);
  const LineList& words = lists.words;
  for (std::size_t i = 1; i < words.count(); ++i) {
    const std::string& line = words.line(i);
    const std::size_t delimiter = findKeyDelimiter(line);
    // A line with no delimiter is matched as a whole and reported as kLine.
    if (delimiter == std::string::npos) {
      if (holdsFolded(line, probe)) found.push_back({kWordsDat, i, Part::kLine, line, {}});
      continue;
    }
    const std::string key = line.substr(0, delimiter);
    // One line can give several occurrences: its key, and each matching non-empty reply, which
    // carries the key of its line.
    if (holdsFolded(key, probe)) found.push_back({kWordsDat, i, Part::kKey, key, {}});
    for (std::string_view reply : splitReplies(line, delimiter))
      if (!reply.empty() && holdsFolded(reply, probe))
        found.push_back({kWordsDat, i, Part::kReply, std::string(reply), key});
  }
  const std::pair<std::string_view, LineList*> files[] = {
      {kW1Dat, &lists.w1}, {kW2Dat, &lists.w2},       {kPovtorDat, &lists.povtor},
      {kXDat, &lists.x},   {kPauseDat, &lists.pause},
  };
  for (const auto& [name, list] : files) {
    folder.load(name, *list);
    // Only W1.Dat and W2.Dat also match by the shown form of a line.
    const bool inputs = name == kW1Dat || name == kW2Dat;
    for (std::size_t i = 0; i < list->count(); ++i)
      if (inputs ? inputHolds(list->line(i), probe) : holdsFolded(list->line(i), probe))
        found.push_back({name, i, Part::kLine, list->line(i), {}});
  }
  return found;
}

std::vector<Occurrence> forgetText(BaseFolder& folder, BaseLists& lists, std::string_view text,
                                   std::string_view phrase) {
  std::vector<Occurrence> removed;
  folder.load(kWordsDat, lists.words);
  // Works on a copy, so the cached list changes only when some reply is removed.
  std::vector<std::string> words = lists.words.lines();
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::size_t delimiter = findKeyDelimiter(words[i]);
    if (delimiter == std::string::npos) continue;
    const std::string key = words[i].substr(0, delimiter);
    const std::size_t before = removed.size();
    std::vector<std::string_view> kept;
    for (std::string_view reply : splitReplies(words[i], delimiter)) {
      // An exact byte compare against both forms. For example, text "5 cats" with phrase "5 cats."
      // removes a reply stored either way.
      if (!reply.empty() && (reply == text || reply == phrase)) {
        removed.push_back({kWordsDat, i, Part::kReply, std::string(reply), key});
      } else {
        kept.push_back(reply);
      }
    }
    // A line whose every reply went keeps its key and its delimiter.
    if (removed.size() != before) words[i] = joinReplies(words[i], delimiter, kept);
  }
  // An untouched Words.Dat is neither reassigned nor saved.
  if (!removed.empty()) {
    lists.words.assign(std::move(words), std::nullopt);
    folder.save(kWordsDat, lists.words);
  }
  for (const std::string_view name : {kW1Dat, kW2Dat}) {
    LineList& list = lists.memory(name);
    folder.load(name, list);
    std::vector<std::string> lines;
    lines.reserve(list.count());
    const std::size_t before = removed.size();
    for (std::size_t i = 0; i < list.count(); ++i) {
      // For example, text "5 cats." removes a stored line "5 cats", because the normalized form of
      // that line equals the text.
      if (list.line(i) == text || normalizePhrase(list.line(i)) == text) {
        // The index recorded is the line's place before any removal.
        removed.push_back({name, i, Part::kLine, list.line(i), {}});
      } else {
        lines.push_back(list.line(i));
      }
    }
    // A file with no match keeps its list and is not saved.
    if (removed.size() == before) continue;
    list.assign(std::move(lines), std::nullopt);
    folder.save(name, list);
  }
  return removed;
}

}  // namespace sobesednik
