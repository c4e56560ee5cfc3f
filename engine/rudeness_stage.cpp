/*
 * Decides whether a phrase is rude by scanning its key for each word of the rude-word list; a rude
 * phrase gets a random line of X.Dat as its reply, and the say command's stages stop there.
 */
#include "rudeness_stage.h"

#include "base_names.h"
#include "keyword_scan.h"
#include "random_line.h"
#include "rude_words.h"

namespace sobesednik {

bool holdsRudeWord(std::string_view phraseKey) {
  const std::span<const std::string_view> list = rudeWordList();
  for (std::size_t j = 1; j < list.size(); ++j)
    if (keywordFound(list[j], phraseKey)) return true;
  return false;
}

StageOutcome rudenessStage(StageContext& context) {
  if (!holdsRudeWord(context.values.PhraseKey)) return StageOutcome::kPassesOn;
  context.folder.load(kXDat, context.lists.x);
  context.result.origin = drawLine(ReplySource::kRudeness, kXDat, context.lists.x, context.random);
  context.state.LastReply = context.result.origin.lineText;
  context.result.source = ReplySource::kRudeness;
  return StageOutcome::kEndsPipeline;
}

}  // namespace sobesednik
