#include "teach.h"

#include "base_names.h"
#include "cp1251.h"
#include "plain_interfaces.h"
#include "reply_engine.h"

namespace sobesednik {

TeachText readTeachText(std::string_view utf8) {
  TeachText text;
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = utf8.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = utf8.size();
    const std::string_view line = utf8.substr(start, end - start);
    ++number;
    start = end + 1;
    if (end < utf8.size() && utf8[end] == '\r' && start < utf8.size() && utf8[start] == '\n')
      ++start;
    if (line.empty()) continue;
    if (std::optional<std::string> bytes = utf8ToCp1251(line)) {
      text.lines.push_back({number, std::move(*bytes)});
    } else if (!isValidUtf8(line)) {
      text.refused.push_back({number, true, {}});
    } else {
      text.refused.push_back({number, false, firstCharacterNotInCp1251(line).value_or("?")});
    }
  }
  return text;
}

void TeachSummary::count(const SayReport& report) {
  ++said;
  static_assert(static_cast<int>(ReplySource::kMemory) == 4, "one counter for each source");
  std::size_t* const byStage[] = {nullptr, &byRepeat, &byRudeness, &byKeyword, &byMemory};
  if (std::size_t* stage = byStage[static_cast<int>(report.reply)]) ++*stage;
  if (report.filedIn == kW1Dat) ++filedW1;
  if (report.filedIn == kW2Dat) ++filedW2;
  if (report.keyLearned) ++keysLearned;
  if (report.replyAttached) ++repliesAttached;
}

TeachSummary teach(BaseFolder& folder, RandomSource& random, const std::vector<TeachLine>& lines,
                   const std::function<void(std::size_t done)>& progress,
                   const std::atomic<bool>& cancel) {
  TeachSummary summary;
  const BaseFolder::Lock lock = folder.lock();
  TextInputLine input;
  RecentTranscript transcript;
  ReplyEngine engine(folder, input, transcript, random);
  summary.learnedBefore = engine.startupLoad();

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
      input.set(line.text);
      summary.count(engine.say());
      if (progress) progress(summary.said);
    }
    if (cancelled()) return summary;
    folder.commitSaves();
  } catch (...) {
    if (folder.deferring()) folder.dropSaves();
    throw;
  }
  summary.learnedAfter = engine.startupLoad();
  return summary;
}

}  // namespace sobesednik
