// The reply engine: the say command, the idle remark and the startup load,
// over one Base folder.
//
// A say command reads the input line once (the raw input, copied into Phrase
// and PhraseKey) and the transcript's line before the last (PrevPhrase),
// normalizes them, then runs the stages in order until one ends the pipeline:
// repeat (Povtor.Dat), rudeness (X.Dat), keyword (Words.Dat), memory (W1.Dat /
// W2.Dat), learning (Words.Dat). The output step appends Phrase in black and
// LastReply in red.
//
// Each say command, idle remark and startup load holds the lock of the Base
// folder from its first load to its last save, so that any number of programs
// on one folder lose nothing: the result is that of some one-after-another
// order of their commands.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base_folder.h"
#include "conversation_state.h"
#include "interfaces.h"
#include "key_index.h"
#include "line_list.h"
#include "stage.h"

namespace sobesednik {

class ReplyEngine {
 public:
  // How long a command waits for the Base folder while another program holds
  // it; empty: as long as it takes.
  using LockWait = std::optional<std::chrono::milliseconds>;

  // The engine uses the folder and the three interfaces for as long as it
  // lives.
  ReplyEngine(BaseFolder& folder, InputLine& input, Transcript& transcript, RandomSource& random,
              LockWait lockWait = std::nullopt);

  // The say command. An empty input line starts nothing; an input that holds
  // a CR or an LF is refused with std::invalid_argument before anything runs.
  // Throws BaseFileError when a Base file cannot be opened or written, or
  // kBusy when the folder stayed locked longer than the lock wait: the
  // command ends at that step, the output step does not run, what was saved
  // before stays saved. Returns what the command did.
  SayReport say();

  // One tick of the idle timer: draws the threshold, counts the tick and, when
  // the count reaches the threshold, appends a line of Pause.Dat in red. When
  // Pause.Dat cannot be opened, IdleCount keeps the value of this tick and the
  // BaseFileError is thrown on the first such tick of an idle period only (an
  // idle period ends with a remark or a completed say command); later ticks
  // of the same period fail quietly. A folder that stays locked past the lock
  // wait makes no remark on this tick and reports nothing.
  void idleTick();

  // The load of the window's creation: "Base\Words.dat" into the phrase
  // buffer. Throws BaseFileError.
  void createLoad();

  // The startup load: "Base\Words.Dat" into the phrase buffer. Returns the
  // count of learned phrases, its number of lines less one (-1 for an empty
  // file). Throws BaseFileError.
  long long startupLoad();

  const ConversationState& state() const { return state_; }

 private:
  BaseFolder::Lock lockFolder() { return folder_.lock(lockWait_); }

  BaseFolder& folder_;
  InputLine& input_;
  Transcript& transcript_;
  RandomSource& random_;
  LockWait lockWait_;
  LineList phraseBuffer_;             // Words.Dat, Povtor.Dat, X.Dat, Pause.Dat, one at a time
  KeyIndex keyIndex_{phraseBuffer_};  // the key lines of Words.Dat when it is loaded
  LineList memoryBuffer_;             // W1.Dat or W2.Dat, for the memory stage only
  ConversationState state_;
  bool idleFailureReported_ = false;
};

}  // namespace sobesednik
