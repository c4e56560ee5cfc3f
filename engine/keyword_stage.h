// Stage 3 of the say command: a phrase that holds a key of Words.Dat.
#pragma once

#include "stage.h"

namespace sobesednik {

// Loads Words.Dat and looks, from line 1 on, for the first key line with
// replies whose key the keyword scan finds in `PhraseKey`, or, for a key
// that ends with «{имя}», whose text the input holds followed by a name
// (user_name.h); such a key makes that name the user's in Name.Dat at once.
// On a hit sets `LastReply` to one of that line's replies, drawn over the
// count of ";" in the whole line, with its blanks filled (reply_blanks.h),
// and ends the pipeline. A line whose replies hold «{имя}» draws only among
// those with it while a name is known and only among the others while none
// is; when none may answer, or on a miss, the stage changes nothing and
// passes on. Lines without a "^" after their first character are skipped.
// Throws BaseFileError when Words.Dat cannot be opened, or Name.Dat cannot
// be read or written.
StageOutcome keywordStage(StageContext& context);

}  // namespace sobesednik
