/*
 * Draws an answer from W1.Dat or W2.Dat, chosen by the phrase's last character. It then files the
 * raw input under the file chosen by the previous reply, unless the input is already stored there.
 */
#include "memory_stage.h"

#include "base_names.h"
#include "random_line.h"

namespace sobesednik {

StageOutcome memoryStage(StageContext& context) {
  const std::string& phrase = context.values.Phrase;
  const std::string& prevReply = context.state.PrevReply;
  BaseFolder& folder = context.folder;

  // Only a final "?" counts: «КАК ДЕЛА?» goes to W1.Dat, and «ДЕЛА? ХОРОШО» to W2.Dat.
  const std::string_view replyFile = phrase.ends_with('?') ? kW1Dat : kW2Dat;
  LineList& replies = context.lists.memory(replyFile);
  folder.load(replyFile, replies);
  context.result.origin = drawLine(ReplySource::kMemory, replyFile, replies, context.random);
  context.state.LastReply = context.result.origin.lineText;
  context.result.source = ReplySource::kMemory;

  // Duplicate check: line 0 is an ordinary entry for the draw but is skipped here.
  if (replies.holds(phrase, 1)) return StageOutcome::kPassesOn;
  // With no previous reply nothing is filed, and the drawn line stands as the answer without going
  // on to learning.
  if (prevReply.empty()) return StageOutcome::kEndsPipeline;

  // Here any "?" in the previous reply picks W1.Dat, not only a final one.
  const std::string_view targetFile = prevReply.find('?') != std::string::npos ? kW1Dat : kW2Dat;
  LineList& target = context.lists.memory(targetFile);
  folder.load(targetFile, target);
  target.add(context.values.raw);
  folder.save(targetFile, target);
  context.result.lesson.filedIn = targetFile;
  context.result.lesson.filedLine = context.values.raw;
  return StageOutcome::kPassesOn;
}

}  // namespace sobesednik
