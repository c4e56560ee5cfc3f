// Stage 5 of the say command: learning from the user's answer.
#pragma once

#include "stage.h"

namespace sobesednik {

// Loads Words.Dat. When no line from line 1 on has the key `PhraseKey`, appends
// `PhraseKey` + "^", saves and loads again; then, when `PrevReplyKey` is not
// empty and a line has it as key, loads again, moves that line to the end with
// `Phrase` + ";" appended, and saves. Always ends the pipeline. Throws
// BaseFileError when Words.Dat cannot be opened or written; what an earlier
// save wrote stays.
StageOutcome learningStage(StageContext& context);

}  // namespace sobesednik
