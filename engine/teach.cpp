/*
 * Runs a text's lines as say commands through one ReplyEngine under the Base folder's lock, with
 * saves deferred so the changed files are written in one commit at the end, or not at all. With an
 * undo record it snapshots the files a teach can change, each as one joined text, and after the
 * commit it keeps the snapshot, the new line count and the digest of each file whose lines differ.
 */
#include "teach.h"

#include "base_names.h"
#include "reply_engine.h"

namespace sobesednik {
namespace {

// The lines as one text, each ended by '\n' (no line holds one).
std::string joinedLines(const std::vector<std::string>& lines) {
  // The size is summed first so the text is built with one allocation; each line adds one byte for
  // its '\n'.
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 1;
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

// Whether `lines` are those of `joined` (as joinedLines makes it).
bool sameLines(const std::vector<std::string>& lines, std::string_view joined) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    // The remaining length is checked first, which keeps compare and the index inside `joined`;
    // lines {"a"} against "a\nb\n" pass the loop with `at` at 2 but fail the final test.
    if (joined.size() - at < line.size() + 1 || joined.compare(at, line.size(), line) != 0 ||
        joined[at + line.size()] != '\n')
      return false;
    at += line.size() + 1;
  }
  return at == joined.size();
}

}  // namespace

void TeachSummary::count(const SayResult& result) {
  ++said;
  static_assert(static_cast<int>(ReplySource::kMemory) == 4, "one counter for each source");
  // Indexed by ReplySource; the null entry for kNone counts nothing.
  std::size_t* const byStage[] = {nullptr, &byRepeat, &byRudeness, &byKeyword, &byMemory};
  if (std::size_t* stage = byStage[static_cast<int>(result.source)]) ++*stage;
  if (result.lesson.filedIn == kW1Dat) ++filedW1;
  if (result.lesson.filedIn == kW2Dat) ++filedW2;
  if (result.lesson.keyLearned()) ++keysLearned;
  if (result.lesson.replyAttached()) ++repliesAttached;
}

TeachSummary teach(BaseFolder& folder, RandomSource& random, const std::vector<TeachLine>& lines,
                   const std::function<void(std::size_t done)>& progress,
                   const std::atomic<bool>& cancel, TeachUndo* undo) {
  TeachSummary summary;
  const BaseFolder::Lock lock = folder.lock();
  ReplyEngine engine(folder, random);
  summary.learnedBefore = engine.startupLoad();
  // The files a teach can change, as they stand before it.
  constexpr std::string_view kChanged[] = {kWordsDat, kW1Dat, kW2Dat, kNameDat};
  std::vector<std::string> before;
  // The snapshot is taken after startupLoad and before any say changes the lists.
  if (undo != nullptr) {
    const BaseLists& lists = engine.readBase();
    for (const std::string_view name : kChanged)
      before.push_back(joinedLines(lists.of(name).lines()));
  }

  // Once cancelled, nothing is saved.
  auto cancelled = [&] {
    if (!cancel.load(std::memory_order_relaxed)) return false;
    summary.cancelled = true;
    // Dropping the deferred saves is what leaves every Base file unchanged when a teach is
    // cancelled.
    folder.dropSaves();
    return true;
  };
  folder.deferSaves();
  try {
    for (const TeachLine& line : lines) {
      if (cancelled()) return summary;
      if (std::optional<SayResult> said = engine.say(line.text)) summary.count(*said);
      if (progress) progress(summary.said);
    }
    if (cancelled()) return summary;
    folder.commitSaves();
  } catch (...) {
    // Deferred saves are dropped only while deferring is still on, then the error is rethrown to
    // the caller.
    if (folder.deferring()) folder.dropSaves();
    throw;
  }
  summary.learnedAfter = engine.startupLoad();
  if (undo != nullptr) {
    undo->files.clear();
    const BaseLists& lists = engine.readBase();
    for (std::size_t f = 0; f < before.size(); ++f) {
      const std::vector<std::string>& lines = lists.of(kChanged[f]).lines();
      // A file left line for line as it was gets no entry, so the record stays empty when nothing
      // changed.
      if (sameLines(lines, before[f])) continue;
      undo->files.push_back({kChanged[f], std::move(before[f]), lines.size(), linesDigest(lines)});
    }
  }
  return summary;
}

}  // namespace sobesednik
