/*
 * Ends the say command with a random line of Povtor.Dat when the normalized phrase equals the line
 * before the last, byte for byte.
 */
#include "repeat_stage.h"

#include "base_names.h"
#include "random_line.h"

namespace sobesednik {

StageOutcome repeatStage(StageContext& context) {
  // Case and punctuation count, so "Hi." and "hi." do not match.
  if (context.values.Phrase != context.values.PrevPhrase) return StageOutcome::kPassesOn;
  context.folder.load(kPovtorDat, context.lists.povtor);
  context.result.origin =
      drawLine(ReplySource::kRepeat, kPovtorDat, context.lists.povtor, context.random);
  context.state.LastReply = context.result.origin.lineText;
  context.result.source = ReplySource::kRepeat;
  return StageOutcome::kEndsPipeline;
}

}  // namespace sobesednik
