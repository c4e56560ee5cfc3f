// Stage 1 of the say command: a phrase that repeats the line before the last.
#pragma once

#include "stage.h"

namespace sobesednik {

// When `Phrase` equals `PrevPhrase` byte for byte: loads Povtor.Dat, sets
// `LastReply` to a random line of it and ends the pipeline. Otherwise reads
// no file and passes on. Throws BaseFileError when Povtor.Dat cannot be
// opened; `LastReply` is then unchanged.
StageOutcome repeatStage(StageContext& context);

}  // namespace sobesednik
