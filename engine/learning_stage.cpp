/*
 * Teaches Words.Dat from the user's answer. A phrase whose key is new is added as a key without
 * replies. The phrase then becomes a reply to the key of the previous reply.
 */
#include "learning_stage.h"

#include <optional>

#include "base_names.h"

namespace sobesednik {

StageOutcome learningStage(StageContext& context) {
  const std::string& phraseKey = context.values.PhraseKey;
  const std::string& prevReplyKey = context.state.PrevReplyKey;
  BaseFolder& folder = context.folder;
  LineList& words = context.lists.words;
  KeyIndex& index = context.lists.wordsIndex;

  folder.load(kWordsDat, words);
  // A known phrase key ends the stage here, so no reply is attached either.
  if (index.keyLine(phraseKey)) return StageOutcome::kEndsPipeline;

  index.add(phraseKey + "^");
  folder.save(kWordsDat, words);
  context.result.lesson.keyLine = phraseKey + "^";
  folder.load(kWordsDat, words);

  if (prevReplyKey.empty()) return StageOutcome::kEndsPipeline;
  const std::optional<std::size_t> found = index.keyLine(prevReplyKey);
  if (!found) return StageOutcome::kEndsPipeline;

  folder.load(kWordsDat, words);
  std::string extended = words.line(*found);
  // Removing and then adding the line moves it to the end; attachedFrom keeps its place before the
  // move.
  index.remove(*found);
  extended += context.values.Phrase;
  extended += ';';
  index.add(std::move(extended));
  folder.save(kWordsDat, words);
  Lesson& lesson = context.result.lesson;
  lesson.attachedKey = prevReplyKey;
  lesson.attachedReply = context.values.Phrase + ";";
  lesson.attachedFrom = *found;
  return StageOutcome::kEndsPipeline;
}

}  // namespace sobesednik
