#include "keyword_stage.h"

#include <algorithm>
#include <optional>

#include "base_names.h"
#include "key_line.h"
#include "keyword_scan.h"

namespace sobesednik {

StageOutcome keywordStage(StageContext& context) {
  LineList& words = context.lists.words;
  context.folder.load(kWordsDat, words);
  const std::optional<std::size_t> hit =
      context.lists.wordsIndex.keywordLine(context.values.PhraseKey);
  if (!hit) return StageOutcome::kPassesOn;

  const std::string_view line = words.line(*hit);
  const std::size_t delimiter = findKeyDelimiter(line);
  const auto terminators = static_cast<std::size_t>(std::count(line.begin(), line.end(), ';'));
  const std::size_t r = 1 + context.random.below(terminators);
  context.state.LastReply = std::string(replyAt(line, delimiter, r));
  context.result.source = ReplySource::kKeyword;
  ReplyOrigin& origin = context.result.origin;
  origin.source = ReplySource::kKeyword;
  origin.file = kWordsDat;
  origin.line = *hit;
  origin.lineText = std::string(line);
  origin.key = std::string(line.substr(0, delimiter));
  origin.keyAt = wordKeyFoundAt(origin.key, context.values.PhraseKey);
  return StageOutcome::kEndsPipeline;
}

}  // namespace sobesednik
