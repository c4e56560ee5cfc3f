#include "options.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace sobesednik {
namespace {

using Action = CommandLine::Action;

// Sets what an option asks for from its value; returns the reason when the
// value is wrong.
using Apply = std::optional<std::string> (*)(TerminalOptions&, std::string_view value);

struct Option {
  std::string_view name;       // without the leading "--"
  std::string_view valueName;  // shown in --help; empty for a switch
  std::string_view help;       // its text in --help; "\n" breaks the line
  Action action;               // kRun for an option that sets something
  Apply apply;                 // null for --help and --version
};

std::optional<std::string> setBase(TerminalOptions& options, std::string_view value) {
  if (value.empty()) return "option '--base' requires a folder name";
  options.base = std::string(value);
  return std::nullopt;
}

std::optional<std::string> setTeach(TerminalOptions& options, std::string_view value) {
  if (value.empty()) return "option '--teach' requires a file name";
  options.teach = std::string(value);
  return std::nullopt;
}

std::optional<std::string> setSeed(TerminalOptions& options, std::string_view value) {
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
    std::string reason = "option '--seed' requires a whole number, not '";
    reason += value;
    reason += '\'';
    return reason;
  }
  options.seed = seed;
  return std::nullopt;
}

// Every option of the program, in the order of --help.
constexpr Option kOptions[] = {
    {"base", "DIR",
     "use the phrase base in DIR: a folder that holds\n"
     "a folder named Base (in any letter case), or that\n"
     "Base folder itself",
     Action::kRun, setBase},
    {"teach", "FILE",
     "teach every line of FILE (UTF-8; - for standard\n"
     "input) as if typed one after another, and save\n"
     "the phrase base once",
     Action::kRun, setTeach},
    {"seed", "N",
     "draw the replies from a generator fixed by the\n"
     "number N, so that a run can be repeated (for tests\n"
     "and experiments)",
     Action::kRun, setSeed},
    {"help", "", "display this help and exit", Action::kHelp, nullptr},
    {"version", "", "output version information and exit", Action::kVersion, nullptr},
};

// Strings are built by appending: GCC 12 at -O3 warns falsely (-Wrestrict)
// about a literal added to a temporary string.
std::string quoted(std::string_view text) {
  std::string result;
  result.reserve(text.size() + 2);
  result += '\'';
  result += text;
  result += '\'';
  return result;
}

// "--name".
std::string dashed(std::string_view name) {
  std::string result = "--";
  result += name;
  return result;
}

CommandLine error(std::string_view program, const std::string& message) {
  CommandLine result;
  result.action = Action::kError;
  result.error = std::string(program) + ": " + message + "; try '" + std::string(program) +
                 " --help' for more information";
  return result;
}

// The option that `name` names whole or as an unambiguous beginning; the
// names that it could begin are collected in `candidates`.
const Option* findOption(std::string_view name, std::vector<std::string_view>& candidates) {
  for (const Option& option : kOptions)
    if (option.name == name) return &option;
  const Option* found = nullptr;
  for (const Option& option : kOptions) {
    if (!name.empty() && option.name.starts_with(name)) {
      found = &option;
      candidates.push_back(option.name);
    }
  }
  return candidates.size() == 1 ? found : nullptr;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments,
                             std::string_view program) {
  CommandLine result;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !argument.starts_with('-') || argument == "-")
      return error(program, "unexpected argument " + quoted(argument));
    if (!argument.starts_with("--"))
      return error(program, "invalid option -- " + quoted(argument.substr(1, 1)));

    std::string_view name = argument.substr(2);
    std::optional<std::string_view> value;
    if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    std::vector<std::string_view> candidates;
    const Option* option = findOption(name, candidates);
    if (option == nullptr && candidates.size() > 1) {
      std::string message = "option " + quoted(dashed(name)) + " is ambiguous; possibilities:";
      for (std::string_view candidate : candidates) {
        message += ' ';
        message += quoted(dashed(candidate));
      }
      return error(program, message);
    }
    if (option == nullptr) return error(program, "unrecognized option " + quoted(dashed(name)));
    const std::string spelled = dashed(option->name);

    if (option->valueName.empty()) {
      if (value) return error(program, "option " + quoted(spelled) + " doesn't allow an argument");
    } else if (!value) {
      if (i + 1 == arguments.size())
        return error(program, "option " + quoted(spelled) + " requires an argument");
      value = arguments[++i];
    }
    if (option->action != Action::kRun) {
      result.action = option->action;
      return result;
    }
    if (std::optional<std::string> wrong = option->apply(result.options, value.value_or("")))
      return error(program, *wrong);
  }
  return result;
}

std::string helpText(std::string_view program) {
  std::string text = "Usage: " + std::string(program) + " [OPTION]...\n";
  text +=
      "Talk with Sobesednik, a companion that speaks Russian and learns from what\n"
      "you say, in a terminal or through pipes: one phrase per line (UTF-8) on\n"
      "standard input; each phrase and its answer on standard output; status\n"
      "messages and errors on standard error.\n"
      "\n";

  auto spelling = [](const Option& option) {
    std::string spelled = dashed(option.name);
    if (!option.valueName.empty()) {
      spelled += '=';
      spelled += option.valueName;
    }
    return spelled;
  };
  std::size_t width = 0;
  for (const Option& option : kOptions) width = std::max(width, spelling(option).size());
  const std::string indent(6 + width + 3, ' ');
  for (const Option& option : kOptions) {
    const std::string spelled = spelling(option);
    text += "      " + spelled + std::string(width - spelled.size() + 3, ' ');
    for (char c : option.help) {
      text += c;
      if (c == '\n') text += indent + "  ";
    }
    text += '\n';
  }

  text +=
      "\n"
      "Without --base, the phrase base is the folder Base in the current folder\n"
      "when there is one, and otherwise $XDG_DATA_HOME/sobesednik/Base\n"
      "(~/.local/share/sobesednik/Base when XDG_DATA_HOME is unset), which the\n"
      "first start makes from the starter base installed with the program.\n"
      "\n"
      "Exit status: 0 at the end of the input or of the teach; 1 when the phrase\n"
      "base cannot be loaded, made or saved, or the output is closed; 2 for a\n"
      "wrong command line; 130 when a teach is interrupted (nothing is saved).\n";
  return text;
}

std::string versionText(std::string_view program) {
  return std::string(program) + " (Sobesednik) " SOBESEDNIK_VERSION
                                "\n"
                                "Copyright (C) 2026 the Sobesednik developers.\n"
                                "License: MIT. This is free software: you are free to change "
                                "and redistribute it.\n"
                                "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace sobesednik
