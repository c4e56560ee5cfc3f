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
//
// A journal names bare file names only, each read in the folder the journal
// lies in: every target is one of the six Base files, and every new file a
// temporary file of a save of its target (".W1.Dat.<pid>.<n>.tmp"). A journal
// that names anything else, or cannot be read whole, was not written by this
// program (a base received from someone else, a damaged disk): it is never
// acted on, but set aside as ".commit.not-ours" and reported.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "env.h"

namespace sobesednik {

// A rename of a commit: the new file, then the file it replaces, both bare
// names of files in the Base folder.
using CommitRename = std::pair<std::string, std::string>;

// The path of the journal in the Base folder `base`.
std::string commitJournalPath(const std::string& base);

// The most bytes a journal of this program can hold; a longer one is not ours.
inline constexpr std::size_t kCommitJournalLimit = 4096;

// Writes the journal of `renames` into `base` in one step: either no journal
// or a whole one is there afterwards. Each rename must be one that
// readCommitJournal accepts. Returns the failure of the system.
Status writeCommitJournal(Env& env, const std::string& base,
                          const std::vector<CommitRename>& renames);

// The renames that the journal text `text`, found in the Base folder
// `base`, names, or nullopt when it is not a journal of this program: its
// form is not whole, a name is not bare (a folder, "..", a drive), a target
// is not one of the six Base files or is named twice, or a new file is not a
// temporary file of its target. Journals of earlier versions named absolute
// paths; such a path is taken only when its folder is `base`, and then by
// its bare name.
// Example: readCommitJournal("sobesednik commit 2\n.W1.Dat.7.0.tmp\0W1.Dat\0end\n",
// "/r/Base") gives {{".W1.Dat.7.0.tmp", "W1.Dat"}}.
std::optional<std::vector<CommitRename>> readCommitJournal(std::string_view text,
                                                           std::string_view base);

// Removes the journal of `base` once every rename it names is made.
Status removeCommitJournal(Env& env, const std::string& base);

// What completeCutOffCommit found and did.
struct CutOffCommit {
  // ok, or the failure of the system that stopped the completion; the
  // journal then stays for the next try.
  Status status;
  // The bare name of the target whose rename failed (status not ok), empty
  // when the journal itself could not be read or removed.
  std::string failedTarget;
  // A journal that was not this program's: where it was found, where it was
  // set aside (empty when that failed too) and why it could not be moved.
  struct Foreign {
    std::string journal;
    std::string asideAs;
    Status moveFailure;
  };
  std::optional<Foreign> foreign;
};

// Completes the commit that a journal in `base` names, if there is one:
// each new file that is still there, a regular file, is renamed over its
// target inside `base`, then the journal goes. A journal that is not this
// program's is set aside untouched ("<journal>.not-ours", or with ".2",
// ".3"... when that name is taken) and nothing is renamed. Nothing outside
// `base` is ever read, renamed or removed but the journal's own path.
CutOffCommit completeCutOffCommit(Env& env, const std::string& base);

}  // namespace sobesednik
