// What the terminal front end needs of the system, behind one seam, with
// one implementation per system (console_posix.cpp, console_windows.cpp):
// the command line in UTF-8, whether a stream is a terminal and how wide it
// is, writing UTF-8 text, waiting for standard input, and the interrupt keys.
// Everything above this header is the same on every system.
//
// The exit statuses agree: an interrupt (SIGINT, SIGTERM; Ctrl+C, Ctrl+Break
// and the closing of the console on Windows) ends the program with 130
// (128 + SIGINT as a shell shows it) unless an InterruptCatcher lives, which
// turns it into a flag that the waits below watch.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sobesednik {

// Readies the standard streams once, before anything is written: a write to
// a closed pipe fails instead of ending the program, bytes pass unchanged
// (no text-mode translation on Windows), and a console takes the escape
// sequences of colour and erasing where it can.
void prepareStandardStreams();

// The arguments after the program's name, in UTF-8, as the user typed them
// (on Windows from the UTF-16 command line, not from `argv`).
std::vector<std::string> programArguments(int argc, char* argv[]);

// Whether `stream` is a terminal (on Windows a console that takes escape
// sequences) on which prompts, colours and a progress line make sense.
bool isTerminal(std::FILE* stream);

// The width in columns of the terminal (the console's window) on the file
// descriptor `fd`; nullopt when `fd` is no terminal or does not tell.
std::optional<std::size_t> terminalWidth(int fd);

// Writes the UTF-8 `text` to `stream`: to a console as its characters, else
// as the bytes themselves. Does not flush. False when not all was written.
bool writeText(std::FILE* stream, std::string_view text);

// Standard input, read as it arrives: bytes from a pipe or a file, UTF-8
// from a console (Windows reads a console's characters and gives them as
// UTF-8). One reader per process; it reads ahead of its callers.
enum class InputWait { kData, kTimedOut, kEnded, kInterrupted };

// Waits for bytes of standard input for at most `limit` (without one, until
// they come) and appends what has arrived to `bytes`. kEnded at the end of
// the input or on a read error; kInterrupted as soon as `interrupted` (when
// given) is true, even while the wait would go on.
InputWait waitForInput(std::string& bytes, std::optional<std::chrono::milliseconds> limit,
                       const std::atomic<bool>* interrupted = nullptr);

// While the object lives an interrupt sets interrupted() instead of ending
// the program, and ends every wait of waitForInput and readWholeText at
// once; resized() turns true when the terminal's width changes (never on
// Windows). One lives at a time.
class InterruptCatcher {
 public:
  InterruptCatcher();
  ~InterruptCatcher();
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  const std::atomic<bool>& interrupted() const;
  std::atomic<bool>& resized();
};

// The whole of a text: what was read, or why not.
struct WholeText {
  enum class Outcome { kRead, kFailed, kInterrupted };
  Outcome outcome = Outcome::kRead;
  std::string bytes;
  std::string error;  // kFailed: the system's message
};

// Reads the whole file named `file` (UTF-8; "-" for standard input). An
// interrupt while an InterruptCatcher lives ends the read (also the open of
// a named pipe, which waits for its writer) with kInterrupted.
WholeText readWholeText(const std::string& file);

}  // namespace sobesednik
