// Stage 2 of the say command: a phrase that holds a rude word.
#pragma once

#include <string_view>

#include "stage.h"

namespace sobesednik {

// True when the keyword scan finds one of lines 1 to 44 of the rude-word
// list in `phraseKey`.
bool holdsRudeWord(std::string_view phraseKey);

// When `PhraseKey` holds a rude word: loads X.Dat, sets `LastReply` to a
// random line of it and ends the pipeline. Otherwise reads no file and passes
// on. Throws BaseFileError when X.Dat cannot be opened.
StageOutcome rudenessStage(StageContext& context);

}  // namespace sobesednik
