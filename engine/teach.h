// Teaching from a text: every line a say command, as if a person had typed
// the lines one after another in a run of the program that starts with the
// teach, with every Base file that changes written once, at the end.
//
//   TeachSummary summary = teach(folder, random, lines, progress, cancel);
//
// The teach holds the Base folder's lock from its first load to its last
// save. Cancelled or failed, it leaves every Base file as it was.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base_folder.h"
#include "random_source.h"
#include "say_result.h"
#include "teach_undo.h"

namespace sobesednik {

// A line of the text to teach: its number in the text (from 1) and its
// Windows-1251 bytes.
struct TeachLine {
  std::size_t number;
  std::string text;
};

struct TeachSummary {
  std::size_t said = 0;  // say commands run
  std::size_t byRepeat = 0;
  std::size_t byRudeness = 0;
  std::size_t byKeyword = 0;
  std::size_t byMemory = 0;
  std::size_t filedW1 = 0;
  std::size_t filedW2 = 0;
  std::size_t keysLearned = 0;
  std::size_t repliesAttached = 0;
  long long learnedBefore = 0;  // the count of learned phrases before the teach
  long long learnedAfter = 0;   // and after it
  bool cancelled = false;       // stopped by `cancel`: nothing was saved

  // Counts one say command as `result` tells what it did.
  void count(const SayResult& result);
};

// Says every line of `lines` in order on a new conversation over `folder`,
// drawing from `random`, and saves every changed Base file once at the end.
// `progress` is called after each line with the number of lines done. When
// `cancel` becomes true, the teach stops after the current line and saves
// nothing. Throws BaseFileError when a Base file cannot be read or written:
// every Base file is then as it was before. With `undo`, a teach that saved
// leaves there what undoTeach needs to take it back (empty when no file
// changed); this costs a copy of the lines of the files it changed.
TeachSummary teach(BaseFolder& folder, RandomSource& random, const std::vector<TeachLine>& lines,
                   const std::function<void(std::size_t done)>& progress,
                   const std::atomic<bool>& cancel, TeachUndo* undo = nullptr);

}  // namespace sobesednik
