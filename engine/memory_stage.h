// Stage 4 of the say command: the question and statement memory.
#pragma once

#include "stage.h"

namespace sobesednik {

// Loads the reply file (W1.Dat when `Phrase` ends in "?", else W2.Dat) and
// sets `LastReply` to a random line of it. When `Phrase` equals one of its
// lines from line 1 on, passes on to learning without filing. Otherwise, with
// `PrevReply` empty it ends the pipeline; else it appends the raw input to W1.Dat (`PrevReply`
// holds "?") or W2.Dat, saves, and passes on. Throws BaseFileError when either file cannot be
// opened or the target file cannot be written.
StageOutcome memoryStage(StageContext& context);

}  // namespace sobesednik
