#include "teach.h"

#include "base_names.h"
#include "reply_engine.h"

namespace sobesednik {

void TeachSummary::count(const SayResult& result) {
  ++said;
  static_assert(static_cast<int>(ReplySource::kMemory) == 4, "one counter for each source");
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
  constexpr std::string_view kChanged[] = {kWordsDat, kW1Dat, kW2Dat};
  std::vector<std::vector<std::string>> before;
  if (undo != nullptr) {
    const BaseLists& lists = engine.readBase();
    for (const std::string_view name : kChanged) before.push_back(lists.of(name).lines());
  }

  // Once cancelled, nothing is saved.
  auto cancelled = [&] {
    if (!cancel.load(std::memory_order_relaxed)) return false;
    summary.cancelled = true;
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
    if (folder.deferring()) folder.dropSaves();
    throw;
  }
  summary.learnedAfter = engine.startupLoad();
  if (undo != nullptr) {
    undo->files.clear();
    const BaseLists& lists = engine.readBase();
    for (std::size_t f = 0; f < before.size(); ++f) {
      const std::vector<std::string>& after = lists.of(kChanged[f]).lines();
      if (after != before[f]) undo->files.push_back({kChanged[f], std::move(before[f]), after});
    }
  }
  return summary;
}

}  // namespace sobesednik
