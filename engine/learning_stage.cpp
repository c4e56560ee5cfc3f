#include "learning_stage.h"

#include <optional>

#include "base_names.h"
#include "key_line.h"

namespace sobesednik {
namespace {

// The first line from line 1 on whose key equals `key`.
std::optional<std::size_t> findKeyLine(const BaseBuffer& words, std::string_view key) {
  for (std::size_t i = 1; i < words.count(); ++i)
    if (learningKey(words.line(i)) == key) return i;
  return std::nullopt;
}

}  // namespace

StageOutcome learningStage(StageContext& context) {
  const std::string& phraseKey = context.values.PhraseKey;
  const std::string& prevReplyKey = context.state.PrevReplyKey;
  BaseBuffer& words = context.phraseBuffer;

  words.load(kWordsDat);
  if (findKeyLine(words, phraseKey)) return StageOutcome::kEndsPipeline;

  words.add(phraseKey + "^");
  words.save(kWordsDat);
  words.load(kWordsDat);

  if (prevReplyKey.empty()) return StageOutcome::kEndsPipeline;
  const std::optional<std::size_t> found = findKeyLine(words, prevReplyKey);
  if (!found) return StageOutcome::kEndsPipeline;

  words.load(kWordsDat);
  std::string extended = words.line(*found);
  words.remove(*found);
  extended += context.values.Phrase;
  extended += ';';
  words.add(std::move(extended));
  words.save(kWordsDat);
  return StageOutcome::kEndsPipeline;
}

}  // namespace sobesednik
