/*
 * Checks parseCommandLine and the help and version texts. Table-driven tests give argument lists
 * and expect an action, the parsed options, or an exact one-line error ending in the help hint.
 * Exit statuses are checked against their numbers and table order. The help text is searched for
 * every option and status and for this system's base path and stop keys, and must not contain the
 * other system's.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "text_width.h"

namespace sobesednik {
namespace {

#ifdef _WIN32
// Picks which system's help lines are expected.
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

using Action = CommandLine::Action;

// Every parse error ends with this pointer to --help.
std::string hint() {
  return "; подробнее: sobesednik-term --help";
}

// Prefixes such as --ba, --b, --h and --v are accepted, and a later --base overrides an earlier
// one. The word after --base is its value even if it looks like an option or is "-". "--" ends the
// options. The first of --help and --version decides the action, and after it even an unknown
// option raises no error.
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
  // Each case's arguments are joined in brackets to name the case in failure messages.
  for (const Case& c : cases) {
    std::ostringstream name;
    for (std::string_view argument : c.arguments) name << "[" << argument << "]";
    const CommandLine command = parseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action) << name.str();
    EXPECT_EQ(command.error, "") << name.str();
    // The base is compared only for kRun rows, so the "x" given in the --help row goes unchecked.
    if (c.action == Action::kRun) {
      EXPECT_EQ(command.options.base, c.base) << name.str();
    }
  }
}

// --why is a switch: a prefix such as --wh counts, and an attached value is an error.
TEST(Options, WhyIsASwitch) {
  EXPECT_FALSE(parseCommandLine({}).options.why);
  EXPECT_TRUE(parseCommandLine({"--why"}).options.why);
  EXPECT_TRUE(parseCommandLine({"--wh", "--base", "x"}).options.why);
  EXPECT_EQ(parseCommandLine({"--why=1"}).error,
            "sobesednik-term: параметр «--why» не допускает аргумента" + hint());
}

// The first problem found is reported, even before a later --help, and single-dash words name
// their first letter. A missing argument and an empty one get different messages, and text of only
// spaces and tabs counts as empty. --seed rejects signs, trailing letters, an empty value and
// anything above the 64-bit maximum, such as twenty nines.
TEST(Options, CommandLinesThatAreWrong) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "неизвестный параметр «--bogus»"},
      {{"--bogus", "--help"}, "неизвестный параметр «--bogus»"},
      {{"--basis", "x"}, "неизвестный параметр «--basis»"},
      {{"--=x"}, "неизвестный параметр «--»"},
      {{"-h"}, "неверный параметр — «h»"},
      {{"-base", "x"}, "неверный параметр — «b»"},
      {{"-"}, "лишний аргумент «-»"},
      {{"привет"}, "лишний аргумент «привет»"},
      {{"--base", "x", "y"}, "лишний аргумент «y»"},
      {{"--", "--help"}, "лишний аргумент «--help»"},
      {{"--base"}, "параметру «--base» нужен аргумент"},
      {{"--base="}, "параметру «--base» нужно имя папки"},
      {{"--base", ""}, "параметру «--base» нужно имя папки"},
      {{"--help=yes"}, "параметр «--help» не допускает аргумента"},
      {{"--vers=1"}, "параметр «--version» не допускает аргумента"},
      {{"--teach"}, "параметру «--teach» нужен аргумент"},
      {{"--teach="}, "параметру «--teach» нужно имя файла"},
      {{"--forget="}, "параметру «--forget» нужен текст"},
      {{"--forget", "   "}, "параметру «--forget» нужен текст"},
      {{"--forget", " \t "}, "параметру «--forget» нужен текст"},
      {{"--seed", "x"}, "параметру «--seed» нужно целое неотрицательное число, а не «x»"},
      {{"--seed=-1"}, "параметру «--seed» нужно целое неотрицательное число, а не «-1»"},
      {{"--seed=12a"}, "параметру «--seed» нужно целое неотрицательное число, а не «12a»"},
      {{"--seed="}, "параметру «--seed» нужно целое неотрицательное число, а не «»"},
      {{"--seed=99999999999999999999"},
       "параметру «--seed» нужно целое неотрицательное число, а не «99999999999999999999»"},
  };
  for (const Case& c : cases) {
    std::ostringstream name;
    for (std::string_view argument : c.arguments) name << "[" << argument << "]";
    const CommandLine command = parseCommandLine(c.arguments);
    EXPECT_EQ(command.action, Action::kError) << name.str();
    EXPECT_EQ(command.error, "sobesednik-term: " + c.error + hint()) << name.str();
    // Each message must fit on one line.
    EXPECT_EQ(command.error.find('\n'), std::string::npos) << name.str() << ": one line";
  }
}

// The largest accepted seed is 18446744073709551615, the unsigned 64-bit maximum. With two --seed
// options the later one, 2, wins, and options mix in any order.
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

TEST(Options, FindAndForget) {
  // A value after = may contain spaces and punctuation, and --fo as a prefix selects --forget.
  CommandLine command = parseCommandLine({"--find", "пока", "--fo=ну и?"});
  EXPECT_EQ(command.action, Action::kRun) << command.error;
  EXPECT_EQ(command.options.find, "пока");
  EXPECT_EQ(command.options.forget, "ну и?");
  command = parseCommandLine({"--f", "пока"});
  EXPECT_EQ(command.action, Action::kError);
  // --f matches both --find and --forget, so the error names both candidates.
  EXPECT_NE(command.error.find("«--find» «--forget»"), std::string::npos) << command.error;
  command = parseCommandLine({"--find="});
  EXPECT_EQ(command.action, Action::kError);
  EXPECT_NE(command.error.find("параметру «--find» нужен текст"), std::string::npos)
      << command.error;
}

// 130 is 128 plus SIGINT's number 2, as a shell reports a signal; the table must list exactly
// these four statuses, in this order.
TEST(Options, ExitStatusesFollowGnu) {
  EXPECT_EQ(kExitOk, 0);
  EXPECT_EQ(kExitFailure, 1);
  EXPECT_EQ(kExitUsage, 2);
  EXPECT_EQ(kExitInterrupted, 128 + 2) << "as a shell shows a SIGINT";
  std::vector<int> listed;
  for (const ExitStatus& exit : exitStatusTable()) listed.push_back(exit.status);
  EXPECT_EQ(listed, (std::vector<int>{0, 1, 2, 130}));
}

// The help text must begin with the usage line, contain these option blocks exactly as wrapped,
// and end with a newline.
TEST(Options, HelpNamesEveryOptionWithinEightyColumns) {
  const std::string help = helpText();
  EXPECT_TRUE(help.starts_with("Использование: sobesednik-term [ПАРАМЕТР]...\n")) << help;
  EXPECT_TRUE(help.ends_with("\n"));
  for (const char* line :
       {"\n      --base=ПАПКА     взять базу фраз из папки ПАПКА: из папки, в которой\n"
        "                         есть папка Base (в любом регистре букв), или из самой\n"
        "                         папки Base\n",
        "\n      --teach=ФАЙЛ     обучить каждой строке файла ФАЙЛ (UTF-8; «-» —\n",
        "\n      --seed=N         брать ответы из генератора, заданного числом N, чтобы\n",
        "\n      --find=ТЕКСТ     показать, где в базе фраз стоит ТЕКСТ (без учёта\n",
        "\n      --forget=ТЕКСТ   забыть ТЕКСТ: удалить его из ответов каждого ключа\n",
        "\n      --help           показать эту справку и выйти\n",
        "\n      --version        показать сведения о версии и выйти\n",
        "\nКод возврата:\n  0    ввод или обучение окончены, или даны --help либо --version\n"})
    EXPECT_NE(help.find(line), std::string::npos) << line << "\nin\n" << help;
  // Each system names its own base and its own ways to stop a program.
  const std::vector<std::string> named =
      kOnWindows
          ? std::vector<
                std::string>{"%APPDATA%\\Sobesednik\\Base",
                             "\n  130  обучение прервано (Ctrl+C или Ctrl+Break): файлы базы\n"
                             "       не изменены\n"}
          : std::vector<std::string>{
                "$XDG_DATA_HOME/sobesednik/Base", "~/.local/share/sobesednik/Base",
                "\n  130  обучение прервано (Ctrl+C, SIGINT или SIGTERM): файлы\n"
                "       базы не изменены\n"};
  // Words that belong only to the other system must not appear, so each build's help describes its
  // own paths and keys.
  const std::vector<std::string> foreign =
      kOnWindows ? std::vector<std::string>{"XDG_DATA_HOME", "~/", "SIGINT", "SIGTERM"}
                 : std::vector<std::string>{"APPDATA", "Ctrl+Break"};
  for (const std::string& text : named)
    EXPECT_NE(help.find(text), std::string::npos) << text << "\nin\n" << help;
  for (const std::string& text : foreign)
    EXPECT_EQ(help.find(text), std::string::npos) << text << "\nin\n" << help;
  // Every option in optionTable must start a line after six spaces, and every exit status must
  // start one after two.
  for (const Option& option : optionTable())
    EXPECT_NE(help.find("\n      --" + std::string(option.name)), std::string::npos) << option.name;
  for (const ExitStatus& exit : exitStatusTable())
    EXPECT_NE(help.find("\n  " + std::to_string(exit.status) + " "), std::string::npos)
        << exit.status;
  std::istringstream lines(help);
  // textWidth counts columns rather than bytes, which matters because each Cyrillic letter takes
  // two bytes in UTF-8.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(textWidth(line), 80u) << line;
}

// The version text must start with the program name and the SOBESEDNIK_TEST_VERSION macro, name
// the MIT license, and contain none of the listed English phrases.
TEST(Options, Version) {
  const std::string version = versionText();
  EXPECT_TRUE(version.starts_with("sobesednik-term (Собеседник) " SOBESEDNIK_TEST_VERSION "\n"))
      << version;
  EXPECT_NE(version.find("Лицензия: MIT."), std::string::npos) << version;
  EXPECT_TRUE(version.ends_with("\n"));
  // Russian, as everything the program says: no English word in it.
  for (const char* english : {"Copyright", "License", "free software", "WARRANTY"})
    EXPECT_EQ(version.find(english), std::string::npos) << english << "\nin\n" << version;
}

}  // namespace
}  // namespace sobesednik
