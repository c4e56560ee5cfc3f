#include "keyword_stage.h"

#include <algorithm>

#include "base_names.h"
#include "key_line.h"
#include "keyword_scan.h"

namespace sobesednik {

StageOutcome keywordStage(StageContext& context) {
  LineList& words = context.phraseBuffer;
  context.folder.load(kWordsDat, words);
  const std::string_view phraseKey = context.values.PhraseKey;
  for (std::size_t i = 1; i < words.count(); ++i) {
    const std::string_view line = words.line(i);
    if (!hasReplies(line)) continue;
    const std::size_t delimiter = findKeyDelimiter(line);
    if (!keywordFound(line.substr(0, delimiter), phraseKey)) continue;

    const auto terminators = static_cast<std::size_t>(std::count(line.begin(), line.end(), ';'));
    const std::size_t r = 1 + context.random.below(terminators);
    context.state.LastReply = std::string(replyAt(line, delimiter, r));
    context.report.reply = ReplySource::kKeyword;
    return StageOutcome::kEndsPipeline;
  }
  return StageOutcome::kPassesOn;
}

}  // namespace sobesednik
