// The reply engine: the dialogue over one Base folder. It takes what the user
// says as a value and returns what to show; it keeps the conversation state
// and the end of the dialogue itself, so no front end is read back.
//
// A say command takes the raw input (copied into Phrase and PhraseKey) and
// the dialogue's line before the last (PrevPhrase), normalizes them, then runs
// the stages in order until one ends the pipeline: repeat (Povtor.Dat),
// rudeness (X.Dat), keyword (Words.Dat), memory (W1.Dat / W2.Dat), learning
// (Words.Dat). The output step shows Phrase in black and LastReply in red.
//
//   ReplyEngine engine(folder, random);
//   engine.startupLoad();                        // the count of learned phrases
//   std::optional<SayResult> said = engine.say(raw);
//   std::optional<std::string> remark = engine.idleTick();  // once a second
//
// Each say command, idle remark and startup load holds the lock of the Base
// folder from its first load to its last save, so that any number of programs
// on one folder lose nothing: the result is that of some one-after-another
// order of their commands.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base_edit.h"
#include "base_folder.h"
#include "base_lists.h"
#include "conversation_state.h"
#include "forget_lesson.h"
#include "never_again.h"
#include "phrase_search.h"
#include "random_source.h"
#include "recent_dialogue.h"
#include "say_result.h"
#include "teach_undo.h"

namespace sobesednik {

class ReplyEngine {
 public:
  // How long a command waits for the Base folder while another program holds
  // it; empty: as long as it takes.
  using LockWait = std::optional<std::chrono::milliseconds>;

  // The engine uses `folder` and `random`, which must outlive it.
  ReplyEngine(BaseFolder& folder, RandomSource& random, LockWait lockWait = std::nullopt);
  ReplyEngine(const ReplyEngine&) = delete;
  ReplyEngine& operator=(const ReplyEngine&) = delete;

  // The Base folder the engine works on.
  BaseFolder& folder() const { return folder_; }

  // The say command on the raw input `raw` (Windows-1251, as typed). Returns
  // the lines to show and what the command did; nullopt for an empty input,
  // which starts nothing. An input that holds a CR or an LF is refused with
  // std::invalid_argument before anything runs. Throws BaseFileError when a
  // Base file cannot be opened or written, or kBusy when the folder stayed
  // locked longer than the lock wait: the command ends at that step, nothing
  // is shown and the dialogue is as before, what was saved stays saved.
  std::optional<SayResult> say(std::string_view raw);

  // One tick of the idle timer: draws the threshold, counts the tick and, when
  // the count reaches the threshold, returns a line of Pause.Dat to show in
  // red; nullopt when no remark is due. Throws BaseFileError when Pause.Dat
  // cannot be read (kBusy when the folder stays locked past the lock wait);
  // IdleCount then keeps the value of this tick, so the remark is tried again
  // at the next tick.
  std::optional<std::string> idleTick();
  // Where the last remark that idleTick returned came from.
  const ReplyOrigin& remarkOrigin() const { return remarkOrigin_; }

  // «Новый диалог»: the dialogue shown so far is forgotten (PrevPhrase is
  // empty until two lines follow); the conversation state stays as it is.
  void newDialogue() { dialogue_.clear(); }

  // Where the conversation stands: its state and the end of the dialogue.
  struct Mark {
    ConversationState state;
    RecentDialogue dialogue;
  };
  // The conversation as it stands now, to go back to with restore().
  Mark mark() const { return Mark{state_, dialogue_}; }
  // Puts the conversation back where `mark` was taken, as if nothing had
  // been said since; the idle count starts anew.
  void restore(Mark mark);

  // Takes back `lesson`, what an earlier say command learned, from the Base
  // files under the folder's lock, all changed files in one step (see
  // forgetLesson). Throws BaseFileError (kBusy past the lock wait); every
  // file is then as before.
  ForgetOutcome forget(const Lesson& lesson);

  // «Больше так не отвечать»: removes `reply`, which came from `origin`,
  // under the folder's lock (see removeReply). Throws BaseFileError (kBusy
  // past the lock wait); the file is then as before.
  NeverAgainOutcome neverAgain(const ReplyOrigin& origin, std::string_view reply);

  // Where `text` (Windows-1251, not empty) stands in the phrase base (see
  // findInBase), under the folder's lock. Throws BaseFileError.
  std::vector<Occurrence> find(std::string_view text);
  // Forgets `text` as typed: as a reply of every key (also in the form a say
  // command stores replies) and as a line of W1.Dat and W2.Dat (see
  // forgetText), under the folder's lock, all changed files in one step.
  // Returns what was removed. Throws BaseFileError; the files are then as
  // before.
  std::vector<Occurrence> forgetText(std::string_view text);

  // The phrase-base window: loads the six Base files and Name.Dat (no lines
  // when it is missing) under the folder's lock and gives their lists, which stay as they are until
  // the next command of the engine. Throws BaseFileError.
  const BaseLists& readBase();
  // A change of a line that a person made there, or a key line added (see
  // changeLine and addKeyLine in base_edit.h), under the folder's lock with
  // the save committed in one step. Throws BaseFileError (kBusy past the
  // lock wait); the file is then as before.
  BaseEditOutcome changeLine(const LineChange& change);
  BaseEditOutcome addKeyLine(std::string keyLine);
  // The count of learned phrases as Words.Dat's list stands now.
  long long learnedCount() const { return static_cast<long long>(lists_.words.count()) - 1; }

  // Takes back a teach (see undoTeach) under the folder's lock, waiting the
  // engine's lock wait. Throws BaseFileError; the files are then as before.
  UndoTeachOutcome undoTeach(const TeachUndo& undo) {
    return sobesednik::undoTeach(folder_, undo, lockWait_);
  }

  // The load of the window's creation: "Base\Words.dat" into Words.Dat's
  // list. Throws BaseFileError.
  void createLoad();

  // The startup load: "Base\Words.Dat". Returns the count of learned phrases,
  // its number of lines less one (-1 for an empty file). Throws BaseFileError.
  long long startupLoad();

  const ConversationState& state() const { return state_; }

 private:
  BaseFolder::Lock lockFolder() { return folder_.lock(lockWait_); }

  // Runs `change` under the folder's lock with the saves deferred, and
  // commits them all in one step; when `change` or the commit throws, no
  // file changes.
  template <typename Change>
  auto changeTogether(Change&& change) {
    const BaseFolder::Lock lock = lockFolder();
    folder_.deferSaves();
    try {
      auto result = change();
      folder_.commitSaves();
      return result;
    } catch (...) {
      if (folder_.deferring()) folder_.dropSaves();
      throw;
    }
  }

  BaseFolder& folder_;
  RandomSource& random_;
  LockWait lockWait_;
  BaseLists lists_;
  ConversationState state_;
  RecentDialogue dialogue_;
  ReplyOrigin remarkOrigin_;
};

}  // namespace sobesednik
