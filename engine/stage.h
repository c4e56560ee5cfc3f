// What every stage of the say command is given, and how it ends.
#pragma once

#include <string>

#include "base_folder.h"
#include "base_lists.h"
#include "conversation_state.h"
#include "random_source.h"
#include "say_result.h"

namespace sobesednik {

// The values of one say command, made before the first stage runs.
struct SayValues {
  std::string raw;         // the input line's text as typed
  std::string Phrase;      // the input as shown and stored: capitalized, punctuated
  std::string PhraseKey;   // the input as matched: Russian letters in capitals
  std::string PrevPhrase;  // the dialogue's line before the last, or empty
};

// Everything a stage may read or change. A stage loads its Base file from
// `folder` into its own list of `lists` before it looks at it; the keyword and
// learning stages search and change Words.Dat through `lists.wordsIndex`.
struct StageContext {
  const SayValues& values;
  ConversationState& state;
  BaseFolder& folder;
  BaseLists& lists;
  RandomSource& random;
  SayResult& result;
};

// A stage either ends the pipeline, so that the output step follows at once,
// or passes on to the next stage.
enum class StageOutcome { kEndsPipeline, kPassesOn };

// One stage of the say command. Throws BaseFileError when a Base file that it
// needs cannot be opened or written.
using Stage = StageOutcome (*)(StageContext& context);

}  // namespace sobesednik
