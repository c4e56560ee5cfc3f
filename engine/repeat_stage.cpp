#include "repeat_stage.h"

#include "base_names.h"
#include "random_line.h"

namespace sobesednik {

StageOutcome repeatStage(StageContext& context) {
  if (context.values.Phrase != context.values.PrevPhrase) return StageOutcome::kPassesOn;
  context.folder.load(kPovtorDat, context.phraseBuffer);
  context.state.LastReply = randomLine(context.phraseBuffer, context.random);
  context.report.reply = ReplySource::kRepeat;
  return StageOutcome::kEndsPipeline;
}

}  // namespace sobesednik
