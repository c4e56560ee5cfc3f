// The command line of sobesednik-term, by the GNU conventions: long options
// only, "--name VALUE" or "--name=VALUE", any unambiguous beginning of a
// name ("--ba" for "--base"), "--" ends the options; --help and --version
// print to standard output and end the program with status 0; a wrong
// command line gives one line on standard error and status 2.
//
// Every option is one row of kOptions in options.cpp: its name, the name of
// its value (none for a switch), its line in --help, and what it sets in
// TerminalOptions. A new option is a new field here and a new row there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sobesednik {

// What the command line asks for, with what is not given left empty.
struct TerminalOptions {
  // --base DIR: the folder that holds Base, or the Base folder itself;
  // without it, the location rule of base_location.h chooses.
  std::optional<std::string> base;
  // --teach FILE: teach every line of FILE ("-": standard input) instead of
  // talking.
  std::optional<std::string> teach;
  // --seed N: draw the replies from a generator fixed by N, so that a run can
  // be repeated.
  std::optional<std::uint64_t> seed;
};

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  TerminalOptions options;
  // For kError: the one line to show, without its line break, e.g.
  // "sobesednik-term: unrecognized option '--bas'; try 'sobesednik-term --help'".
  std::string error;
};

// Exit statuses of a command line that does not start a conversation.
inline constexpr int kExitHelp = 0;
inline constexpr int kExitUsage = 2;

// Reads `arguments` (argv[1] onwards) from left to right. The first --help
// or --version ends the reading, so "--help --bogus" is help and
// "--bogus --help" an error. Another option given again takes its last value.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments,
                             std::string_view program = "sobesednik-term");

// The text of --help, ending with a line break.
std::string helpText(std::string_view program = "sobesednik-term");

// The text of --version, ending with a line break: "sobesednik-term
// (Sobesednik) 1.0" and the copyright and licence lines.
std::string versionText(std::string_view program = "sobesednik-term");

}  // namespace sobesednik
