#include "memory_stage.h"

#include "base_names.h"
#include "random_line.h"

namespace sobesednik {

StageOutcome memoryStage(StageContext& context) {
  const std::string& phrase = context.values.Phrase;
  const std::string& prevReply = context.state.PrevReply;
  BaseFolder& folder = context.folder;
  LineList& memory = context.memoryBuffer;

  const std::string_view replyFile = phrase.ends_with('?') ? kW1Dat : kW2Dat;
  folder.load(replyFile, memory);
  context.state.LastReply = randomLine(memory, context.random);
  context.report.reply = ReplySource::kMemory;

  // Duplicate check: line 0 is an ordinary entry for the draw but is skipped here.
  if (memory.holds(phrase, 1)) return StageOutcome::kPassesOn;
  if (prevReply.empty()) return StageOutcome::kEndsPipeline;

  const std::string_view targetFile = prevReply.find('?') != std::string::npos ? kW1Dat : kW2Dat;
  folder.load(targetFile, memory);
  memory.add(context.values.raw);
  folder.save(targetFile, memory);
  context.report.filedIn = targetFile;
  return StageOutcome::kPassesOn;
}

}  // namespace sobesednik
