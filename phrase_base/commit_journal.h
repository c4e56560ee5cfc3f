// The journal of a commit of several Base files as one step.
//
// Before the first new file is renamed over its old one, the names of every
// new file and of its target are written to a journal, ".commit" in the Base
// folder, made whole beside it and renamed into place. It is removed after
// the last rename. A commit cut off in between (the program killed, the
// power lost) leaves the journal behind, and whoever locks the folder next
// completes the renames it names before reading anything, so that the files
// are all as before the commit or all as after it:
//
//   writeCommitJournal(env, base, renames);   // every new file written and flushed
//   for (...) env.rename(from, to);            // cut off anywhere...
//   removeCommitJournal(env, base);
//   completeCutOffCommit(env, base);           // ...the next lock completes it
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "env.h"

namespace sobesednik {

// A rename of a commit: the new file, then the file it replaces.
using CommitRename = std::pair<std::string, std::string>;

// The path of the journal in the Base folder `base`.
std::string commitJournalPath(const std::string& base);

// Writes the journal of `renames` into `base` in one step: either no journal
// or a whole one is there afterwards. Returns the failure of the system.
Status writeCommitJournal(Env& env, const std::string& base,
                          const std::vector<CommitRename>& renames);

// Removes the journal of `base` once every rename it names is made.
Status removeCommitJournal(Env& env, const std::string& base);

// Completes the commit that a journal in `base` names, if there is one:
// each new file that is still there is renamed over its target, then the
// journal goes. A journal that cannot be read whole names nothing and goes.
// Returns ok when there was nothing to complete or all is done; otherwise
// the failure, and the journal stays for the next try.
Status completeCutOffCommit(Env& env, const std::string& base);

}  // namespace sobesednik
