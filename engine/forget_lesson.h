// Taking back what one say command learned (lesson.h): the line it filed in
// W1.Dat or W2.Dat, the key line it added to Words.Dat and the reply it
// attached to a key's line, and the name that a key learned. Each addition is found by its content,
// the newest occurrence first, so that what other programs added since stays:
//
//   const Lesson lesson = engine.say(raw)->lesson;
//   ...
//   ForgetOutcome done = forgetLesson(folder, lists, lesson);  // under the lock
#pragma once

#include "base_folder.h"
#include "base_lists.h"
#include "lesson.h"

namespace sobesednik {

// What taking back a lesson found and removed.
struct ForgetOutcome {
  bool filedLineGone = false;     // the filed line was there and is removed
  bool keyGone = false;           // the key line was there, without replies, and is removed
  bool keyKept = false;           // the key line holds replies given since, so it stays
  bool replyGone = false;         // the attached reply was there and is removed
  bool filedLineMissing = false;  // the filed line was no longer there
  bool keyMissing = false;        // the key line was no longer there
  bool replyMissing = false;      // the attached reply was no longer there
  bool nameGone = false;          // the name learned is replaced by the one known before
  bool nameMissing = false;       // Name.Dat no longer held the name learned

  // Whether every addition of the lesson was found and removed.
  bool whole() const {
    return !filedLineMissing && !keyMissing && !keyKept && !replyMissing && !nameMissing;
  }
};

// Removes from the files of `folder` what `lesson` added, loading them into
// `lists`: the newest line equal to the filed line; the attached reply from
// the newest line with its key that holds it, and that line goes back to
// the place it left; the newest key line equal to the added one, unless it
// holds replies by now; the name learned, when Name.Dat still holds it, by
// the name known before (none: the file is left empty). Saves each changed file once; the caller
// holds the folder's lock and defers the saves, so that all change together. Throws BaseFileError
// when a file cannot be read or written.
ForgetOutcome forgetLesson(BaseFolder& folder, BaseLists& lists, const Lesson& lesson);

}  // namespace sobesednik
