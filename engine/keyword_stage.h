// Stage 3 of the say command: a phrase that holds a key of Words.Dat.
#pragma once

#include "stage.h"

namespace sobesednik {

// Loads Words.Dat and looks, from line 1 on, for the first key line with
// replies whose key the keyword scan finds in `PhraseKey`. On a hit sets
// `LastReply` to one of that line's replies, drawn over the count of ";" in
// the whole line, and ends the pipeline; on a miss changes nothing and passes
// on. Lines without a "^" after their first character are skipped. Throws
// BaseFileError when Words.Dat cannot be opened.
StageOutcome keywordStage(StageContext& context);

}  // namespace sobesednik
