// A conversation in a terminal or through pipes: a view of the session.
//
// Standard input gives one input per line (UTF-8). Each completed say command
// writes the user's phrase and the reply to standard output; an idle remark
// writes one line. Status texts, errors and refusals go to standard error.
// The idle timer ticks once a second while the terminal waits for input.
#pragma once

#include <chrono>
#include <cstdio>

#include "console.h"
#include "line_reader.h"
#include "session.h"

namespace sobesednik {

class TerminalSession {
 public:
  // The conversation runs on the Base folder `folder` and draws from
  // `random`, which must outlive it; a command waits as long as another
  // program holds the folder.
  // Standard input is read with waitForInput (system_console.h); `out` and
  // `err` are written as UTF-8. With `interactive` (standard output is a
  // terminal) a prompt is shown and the system's lines are red.
  // With `why`, each reply and remark is followed by a line that tells where
  // it came from (Session::whyReply).
  TerminalSession(BaseFolder& folder, RandomSource& random, std::FILE* out, std::FILE* err,
                  bool interactive, bool why = false);

  // Runs the startup load, then the conversation until the end of the input.
  // Returns the exit status: 0 at the end of the input, 1 when the startup
  // load fails, standard output can no longer be written, or a command or
  // an idle remark of the conversation failed on a Base file.
  int run();

 private:
  using Clock = std::chrono::steady_clock;

  bool startupLoad();
  void handleLine(const std::string& utf8);
  void tick();
  void prompt();
  void tellWhy();

  std::FILE* out_;
  std::FILE* err_;
  bool interactive_;
  bool why_;
  bool failed_ = false;  // a command failed on a Base file
  LineReader reader_;
  ConsoleTranscript transcript_;
  Session session_;
};

}  // namespace sobesednik
