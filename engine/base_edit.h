// Changing the phrase base by hand, as the phrase-base window does: a line
// of a Base file put in place of what it read, or removed, or a key line
// added to Words.Dat. A line is found again by its text, not by the number
// it had when it was read, so a change that another program made meanwhile
// is respected: a line that is no longer there is reported, not guessed at.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base_folder.h"
#include "base_lists.h"

namespace sobesednik {

// One change of one line, as a person asked for it.
struct LineChange {
  std::string_view file;                   // a Base file (base_names.h)
  std::size_t line = 0;                    // where the line stood when it was read, from 0
  std::string seen;                        // the line as it was read (Windows-1251)
  std::optional<std::string> replacement;  // the new line; empty: the line goes
};

struct BaseEditOutcome {
  enum class Kind {
    kDone,       // the file is changed and saved
    kGone,       // the file no longer holds the line read: nothing changed
    kLastLine,   // the last line of Povtor.Dat, X.Dat or Pause.Dat, which must keep one
    kKeyExists,  // Words.Dat already has a line with that key (at `line`)
  };
  Kind kind = Kind::kDone;
  std::size_t line = 0;  // kDone: where the line now stands; kKeyExists: the other line
};

// Applies `change` to its file, loaded into its list of `lists`: the line is
// line `change.line` when it still reads `seen`, else the first line that
// does (in Words.Dat from line 1 on, line 0 being its header). A new key
// line whose key another key line already has is refused. Saves the file;
// the caller holds the folder's lock (and may defer the saves). Throws
// BaseFileError when the file cannot be read or written.
BaseEditOutcome changeLine(BaseFolder& folder, BaseLists& lists, const LineChange& change);

// Appends `keyLine` («KEY^reply;...;») to Words.Dat unless a line from line
// 1 on has the same key. Saves the file under the caller's lock. Throws
// BaseFileError.
BaseEditOutcome addKeyLine(BaseFolder& folder, BaseLists& lists, std::string keyLine);

}  // namespace sobesednik
