// The reply engine: the say command and the idle remark, over the Base files.
//
// A say command reads the input line twice (Phrase, PhraseKey) and the
// transcript's line before the last (PrevPhrase), normalizes them, then runs
// the stages in order until one ends the pipeline: repeat (Povtor.Dat),
// rudeness (X.Dat), keyword (Words.Dat), memory (W1.Dat / W2.Dat), learning
// (Words.Dat). The output step appends Phrase in black and LastReply in red.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base_buffer.h"
#include "conversation_state.h"
#include "file_io.h"
#include "interfaces.h"
#include "line_list.h"

namespace sobesednik {

class ReplyEngine {
 public:
  // The engine uses the three interfaces and `io` for as long as it lives.
  ReplyEngine(InputLine& input, Transcript& transcript, RandomSource& random,
              FileIo& io = defaultFileIo());

  // The say command. An empty input line starts nothing. Throws BaseFileError
  // when a Base file cannot be opened or written: the command ends at that
  // step, the output step does not run, what was saved before stays saved.
  void say();

  // One tick of the idle timer: draws the threshold, counts the tick and, when
  // the count reaches the threshold, appends a line of Pause.Dat in red.
  // Throws BaseFileError when Pause.Dat cannot be opened; IdleCount keeps the
  // value of this tick.
  void idleTick();

  // Loads the Base file `name` into the phrase buffer, as the window does at
  // creation and at its startup load, and returns its number of lines.
  // Throws BaseFileError.
  std::size_t loadPhraseBuffer(std::string_view name);

  const ConversationState& state() const { return state_; }

 private:
  InputLine& input_;
  Transcript& transcript_;
  RandomSource& random_;
  BaseBuffer phraseBuffer_;  // Words.Dat, Povtor.Dat, X.Dat, Pause.Dat, one at a time
  BaseBuffer memoryBuffer_;  // W1.Dat or W2.Dat, for the memory stage only
  ConversationState state_;
};

}  // namespace sobesednik
