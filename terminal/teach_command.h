// sobesednik-term --teach FILE: the lines of a text taught to the Base
// folder, with a progress bar on a terminal and a summary on standard error.
#pragma once

#include <cstdio>
#include <string>

#include "base_folder.h"
#include "random_source.h"

namespace sobesednik {

// Teaches the UTF-8 text of `file` ("-" for standard input) to `folder`,
// drawing from `random`. Lines that cannot be typed are skipped with their
// numbers on `err`. On a terminal (`errIsTerminal`) a progress bar as wide as
// the terminal is drawn on `err` (progress_bar.h). An interrupt (SIGINT and
// SIGTERM; Ctrl+C and Ctrl+Break on Windows) stops the teach at once, also
// while it reads the text or waits for a Base folder that another program
// holds, with every Base file as it was. Returns the
// exit status (options.h): kExitOk when taught, kExitFailure when the text
// cannot be read or a Base file cannot be read or written, kExitInterrupted.
int runTeach(BaseFolder& folder, RandomSource& random, const std::string& file, std::FILE* err,
             bool errIsTerminal);

}  // namespace sobesednik
