#include "learning_stage.h"

#include <optional>

#include "base_names.h"
#include "key_line.h"

namespace sobesednik {
namespace {

// The first line from line 1 on whose key equals `key`.
std::optional<std::size_t> findKeyLine(const LineList& words, std::string_view key) {
  for (std::size_t i = 1; i < words.count(); ++i)
    if (learningKey(words.line(i)) == key) return i;
  return std::nullopt;
}

}  // namespace

StageOutcome learningStage(StageContext& context) {
  const std::string& phraseKey = context.values.PhraseKey;
  const std::string& prevReplyKey = context.state.PrevReplyKey;
  BaseFolder& folder = context.folder;
  LineList& words = context.phraseBuffer;

  folder.load(kWordsDat, words);
  if (findKeyLine(words, phraseKey)) return StageOutcome::kEndsPipeline;

  words.add(phraseKey + "^");
  folder.save(kWordsDat, words);
  context.report.keyLearned = true;
  folder.load(kWordsDat, words);

  if (prevReplyKey.empty()) return StageOutcome::kEndsPipeline;
  const std::optional<std::size_t> found = findKeyLine(words, prevReplyKey);
  if (!found) return StageOutcome::kEndsPipeline;

  folder.load(kWordsDat, words);
  std::string extended = words.line(*found);
  words.remove(*found);
  extended += context.values.Phrase;
  extended += ';';
  words.add(std::move(extended));
  folder.save(kWordsDat, words);
  context.report.replyAttached = true;
  return StageOutcome::kEndsPipeline;
}

}  // namespace sobesednik
