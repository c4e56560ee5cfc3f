#include "keyword_stage.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "base_names.h"
#include "key_line.h"
#include "key_search.h"

namespace sobesednik {

StageOutcome keywordStage(StageContext& context) {
  LineList& words = context.phraseBuffer;
  assert(context.keyIndex == nullptr || &context.keyIndex->lines() == &words);
  context.folder.load(kWordsDat, words);
  const std::string_view phraseKey = context.values.PhraseKey;
  const std::optional<std::size_t> hit = context.keyIndex != nullptr
                                             ? context.keyIndex->keywordLine(phraseKey)
                                             : firstKeywordLine(words, phraseKey);
  if (!hit) return StageOutcome::kPassesOn;

  const std::string_view line = words.line(*hit);
  const std::size_t delimiter = findKeyDelimiter(line);
  const auto terminators = static_cast<std::size_t>(std::count(line.begin(), line.end(), ';'));
  const std::size_t r = 1 + context.random.below(terminators);
  context.state.LastReply = std::string(replyAt(line, delimiter, r));
  context.report.reply = ReplySource::kKeyword;
  return StageOutcome::kEndsPipeline;
}

}  // namespace sobesednik
