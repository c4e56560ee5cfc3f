// The command line of sobesednik-term, by the GNU conventions: long options
// only, "--name VALUE" or "--name=VALUE", any unambiguous beginning of a
// name ("--ba" for "--base"), "--" ends the options; --help and --version
// print to standard output and end the program with status 0; a wrong
// command line gives one line on standard error and status 2. What it says
// is Russian, but for --version, which stays in the GNU form.
//
// Every option is one row of the table of options (optionTable()): its
// name, the name of its value (none for a switch), its line in --help, and
// what it sets in TerminalOptions. A new option is a new field here and a
// new row in options.cpp; --help and the manual page are made from the table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sobesednik {

// What the command line asks for, with what is not given left empty.
struct TerminalOptions {
  // --base ПАПКА: the folder that holds Base, or the Base folder itself;
  // without it, the location rule of base_location.h chooses.
  std::optional<std::string> base;
  // --teach ФАЙЛ: teach every line of the file ("-": standard input) instead
  // of talking.
  std::optional<std::string> teach;
  // --seed N: draw the replies from a generator fixed by N, so that a run can
  // be repeated.
  std::optional<std::uint64_t> seed;
  // --find ТЕКСТ: print where the text stands in the phrase base instead of
  // talking.
  std::optional<std::string> find;
  // --forget ТЕКСТ: remove the text as a reply of every key and as a line of
  // W1.Dat and W2.Dat instead of talking.
  std::optional<std::string> forget;
  // --why: after each reply and remark, write where it came from (as
  // «Почему такой ответ?» in the window tells it).
  bool why = false;
};

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  TerminalOptions options;
  // For kError: the one line to show, without its line break, e.g.
  // "sobesednik-term: неизвестный параметр «--bas»; подробнее: sobesednik-term --help".
  std::string error;
};

// One row of the table of options.
struct Option {
  // Sets what the option asks for from its value; returns the reason when
  // the value is wrong.
  using Apply = std::optional<std::string> (*)(TerminalOptions&, std::string_view value);

  std::string_view name;       // without the leading "--"
  std::string_view valueName;  // shown in --help, UTF-8; empty for a switch
  std::string_view help;       // its text in --help, UTF-8; "\n" breaks the line
  CommandLine::Action action;  // kRun for an option that sets something
  Apply apply;                 // null for --help and --version
};

// Every option of the program, in the order of --help.
std::span<const Option> optionTable();

// The exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;

// One row of the table of exit statuses: a status and when it is given
// (UTF-8, one sentence without its full stop; "\n" breaks the line in --help).
struct ExitStatus {
  int status;
  std::string_view meaning;
};

// Every exit status of the program, in the order of --help.
std::span<const ExitStatus> exitStatusTable();

// Reads `arguments` (argv[1] onwards) from left to right. The first --help
// or --version ends the reading, so "--help --bogus" is help and
// "--bogus --help" an error. Another option given again takes its last value.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments,
                             std::string_view program = "sobesednik-term");

// The text of --help, ending with a line break; no line is wider than 80
// characters.
std::string helpText(std::string_view program = "sobesednik-term");

// The text of --version, ending with a line break: "sobesednik-term
// (Sobesednik) 1.0" and the copyright and licence lines.
std::string versionText(std::string_view program = "sobesednik-term");

}  // namespace sobesednik
