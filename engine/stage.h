// What every stage of the say command is given, and how it ends.
#pragma once

#include <string>
#include <string_view>

#include "base_folder.h"
#include "conversation_state.h"
#include "interfaces.h"
#include "key_index.h"
#include "line_list.h"

namespace sobesednik {

// The values of one say command, made before the first stage runs.
struct SayValues {
  std::string raw;         // the input line's text as typed
  std::string Phrase;      // the input as shown and stored: capitalized, punctuated
  std::string PhraseKey;   // the input as matched: Russian letters in capitals
  std::string PrevPhrase;  // the transcript's line before the last, or empty
};

// Where the reply of a say command came from.
enum class ReplySource { kNone, kRepeat, kRudeness, kKeyword, kMemory };

// What one say command did, for counts and summaries.
struct SayReport {
  ReplySource reply = ReplySource::kNone;
  std::string_view filedIn;    // kW1Dat or kW2Dat when the input was filed; empty otherwise
  bool keyLearned = false;     // a new key line was added to Words.Dat
  bool replyAttached = false;  // the phrase was attached to the previous reply's key
};

// Everything a stage may read or change. A stage loads its Base file from
// `folder` into one of the two buffers before it looks at it.
struct StageContext {
  const SayValues& values;
  ConversationState& state;
  BaseFolder& folder;
  LineList& phraseBuffer;
  LineList& memoryBuffer;
  RandomSource& random;
  SayReport& report;
  // The index of phraseBuffer's key lines, through which the keyword and
  // learning stages search Words.Dat and the learning stage changes it. Null:
  // they read every line.
  KeyIndex* keyIndex = nullptr;
};

// A stage either ends the pipeline, so that the output step follows at once,
// or passes on to the next stage.
enum class StageOutcome { kEndsPipeline, kPassesOn };

// One stage of the say command. Throws BaseFileError when a Base file that it
// needs cannot be opened or written.
using Stage = StageOutcome (*)(StageContext& context);

}  // namespace sobesednik
