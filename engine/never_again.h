// «Больше так не отвечать»: a reply removed where it came from (its
// ReplyOrigin): from its key's line in Words.Dat (the key stays, also with no
// replies left), or its line from W1.Dat, W2.Dat, Povtor.Dat, X.Dat or
// Pause.Dat. The reply is found by content, so a file changed since the
// reply was drawn is no obstacle. A key's reply also takes with it the lines
// of W1.Dat and W2.Dat that the transcript shows as that reply («синий
// трактор едет» for «Синий трактор едет.»), which would come back otherwise.
#pragma once

#include <string_view>

#include "base_folder.h"
#include "base_lists.h"
#include "reply_origin.h"

namespace sobesednik {

enum class NeverAgainOutcome {
  kRemoved,   // the reply is gone from its file
  kNotFound,  // the file no longer holds it
  kLastLine,  // it is the last line of Povtor.Dat, X.Dat or Pause.Dat, which must keep one
  kNoSource,  // the reply came from no line (an empty file), or from no file
};

// Removes `reply`, which came from `origin`, from the files of `folder`,
// loading them into `lists`: for a key's reply, the reply from the line
// drawn (or else the first line with the key that holds it); for a line, the
// line drawn when it still stands there, or else the first equal line. The
// caller holds the folder's lock and defers the saves, so that all files
// change together. Throws BaseFileError when the file cannot
// be read or written; it is then as before.
NeverAgainOutcome removeReply(BaseFolder& folder, BaseLists& lists, const ReplyOrigin& origin,
                              std::string_view reply);

}  // namespace sobesednik
