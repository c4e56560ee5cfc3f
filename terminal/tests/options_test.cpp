#include "options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace sobesednik {
namespace {

using Action = CommandLine::Action;

std::string hint() {
  return "; try 'sobesednik-term --help' for more information";
}

TEST(Options, CommandLinesThatAreRight) {
  struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    std::optional<std::string> base;
  } cases[] = {
      {{}, Action::kRun, std::nullopt},
      {{"--base", "/x"}, Action::kRun, "/x"},
      {{"--base=/x"}, Action::kRun, "/x"},
      {{"--base=a=b"}, Action::kRun, "a=b"},
      {{"--ba", "rel"}, Action::kRun, "rel"},
      {{"--b=rel"}, Action::kRun, "rel"},
      {{"--base", "a", "--base", "b"}, Action::kRun, "b"},
      {{"--base", "--help"}, Action::kRun, "--help"},
      {{"--base", "-"}, Action::kRun, "-"},
      {{"--"}, Action::kRun, std::nullopt},
      {{"--base", "x", "--"}, Action::kRun, "x"},
      {{"--help"}, Action::kHelp, std::nullopt},
      {{"--he"}, Action::kHelp, std::nullopt},
      {{"--h"}, Action::kHelp, std::nullopt},
      {{"--version"}, Action::kVersion, std::nullopt},
      {{"--v"}, Action::kVersion, std::nullopt},
      {{"--help", "--bogus"}, Action::kHelp, std::nullopt},
      {{"--help", "--version"}, Action::kHelp, std::nullopt},
      {{"--version", "--help"}, Action::kVersion, std::nullopt},
      {{"--base", "x", "--help"}, Action::kHelp, "x"},
  };
  for (const Case& c : cases) {
    std::ostringstream name;
    for (std::string_view argument : c.arguments) name << "[" << argument << "]";
    const CommandLine command = parseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action) << name.str();
    EXPECT_EQ(command.error, "") << name.str();
    if (c.action == Action::kRun) {
      EXPECT_EQ(command.options.base, c.base) << name.str();
    }
  }
}

TEST(Options, CommandLinesThatAreWrong) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--bogus", "--help"}, "unrecognized option '--bogus'"},
      {{"--basis", "x"}, "unrecognized option '--basis'"},
      {{"--=x"}, "unrecognized option '--'"},
      {{"-h"}, "invalid option -- 'h'"},
      {{"-base", "x"}, "invalid option -- 'b'"},
      {{"-"}, "unexpected argument '-'"},
      {{"привет"}, "unexpected argument 'привет'"},
      {{"--base", "x", "y"}, "unexpected argument 'y'"},
      {{"--", "--help"}, "unexpected argument '--help'"},
      {{"--base"}, "option '--base' requires an argument"},
      {{"--base="}, "option '--base' requires a folder name"},
      {{"--base", ""}, "option '--base' requires a folder name"},
      {{"--help=yes"}, "option '--help' doesn't allow an argument"},
      {{"--vers=1"}, "option '--version' doesn't allow an argument"},
      {{"--teach"}, "option '--teach' requires an argument"},
      {{"--teach="}, "option '--teach' requires a file name"},
      {{"--seed", "x"}, "option '--seed' requires a whole number, not 'x'"},
      {{"--seed=-1"}, "option '--seed' requires a whole number, not '-1'"},
      {{"--seed=12a"}, "option '--seed' requires a whole number, not '12a'"},
      {{"--seed="}, "option '--seed' requires a whole number, not ''"},
      {{"--seed=99999999999999999999"},
       "option '--seed' requires a whole number, not '99999999999999999999'"},
  };
  for (const Case& c : cases) {
    std::ostringstream name;
    for (std::string_view argument : c.arguments) name << "[" << argument << "]";
    const CommandLine command = parseCommandLine(c.arguments);
    EXPECT_EQ(command.action, Action::kError) << name.str();
    EXPECT_EQ(command.error, "sobesednik-term: " + c.error + hint()) << name.str();
    EXPECT_EQ(command.error.find('\n'), std::string::npos) << name.str() << ": one line";
  }
}

TEST(Options, TeachAndSeed) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::optional<std::string> teach;
    std::optional<std::uint64_t> seed;
  } cases[] = {
      {{"--teach", "text.txt"}, "text.txt", std::nullopt},
      {{"--teach=-"}, "-", std::nullopt},
      {{"--te", "a", "--se", "7"}, "a", 7},
      {{"--seed=0"}, std::nullopt, 0},
      {{"--seed", "18446744073709551615"}, std::nullopt, 18446744073709551615u},
      {{"--seed", "1", "--seed", "2", "--base", "x", "--teach", "t"}, "t", 2},
  };
  for (const Case& c : cases) {
    std::ostringstream name;
    for (std::string_view argument : c.arguments) name << "[" << argument << "]";
    const CommandLine command = parseCommandLine(c.arguments);
    EXPECT_EQ(command.action, Action::kRun) << name.str() << ": " << command.error;
    EXPECT_EQ(command.options.teach, c.teach) << name.str();
    EXPECT_EQ(command.options.seed, c.seed) << name.str();
  }
}

TEST(Options, ExitStatusesFollowGnu) {
  EXPECT_EQ(kExitHelp, 0);
  EXPECT_EQ(kExitUsage, 2);
}

TEST(Options, HelpNamesEveryOptionWithinEightyColumns) {
  const std::string help = helpText();
  EXPECT_TRUE(help.starts_with("Usage: sobesednik-term [OPTION]...\n")) << help;
  EXPECT_TRUE(help.ends_with("\n"));
  for (const char* line :
       {"\n      --base=DIR     use the phrase base in DIR: a folder that holds\n"
        "                       a folder named Base (in any letter case), or that\n"
        "                       Base folder itself\n",
        "\n      --teach=FILE   teach every line of FILE (UTF-8; - for standard\n",
        "\n      --seed=N       draw the replies from a generator fixed by the\n",
        "\n      --help         display this help and exit\n",
        "\n      --version      output version information and exit\n"})
    EXPECT_NE(help.find(line), std::string::npos) << line << "\nin\n" << help;
  EXPECT_NE(help.find("$XDG_DATA_HOME/sobesednik/Base"), std::string::npos);
  EXPECT_NE(help.find("Exit status: 0"), std::string::npos);
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(Options, Version) {
  const std::string version = versionText();
  EXPECT_TRUE(version.starts_with("sobesednik-term (Sobesednik) " SOBESEDNIK_TEST_VERSION "\n"))
      << version;
  EXPECT_NE(version.find("Copyright"), std::string::npos);
  EXPECT_TRUE(version.ends_with("\n"));
}

}  // namespace
}  // namespace sobesednik
