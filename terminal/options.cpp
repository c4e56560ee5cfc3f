/*
 * Parses the argument list against one constant table of options, and builds --help from that same
 * table and the table of exit statuses. parseCommandLine walks the arguments once. It resolves
 * each long name through findOption, takes the value from "=VALUE" or from the next argument, and
 * hands it to that row's apply function, which fills TerminalOptions or returns a reason. Every
 * failure passes through error(), which adds the program name and a pointer to --help. helpText
 * pads every option spelling to the widest one so the help text lines up in one column.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "text_width.h"

namespace sobesednik {
namespace {

using Action = CommandLine::Action;

// Strings are built by appending: GCC 12 at -O3 warns falsely (-Wrestrict)
// about a literal added to a temporary string.
std::string quoted(std::string_view text) {
  std::string result;
  // Each guillemet takes two bytes in UTF-8, so four extra bytes cover both marks around the text.
  result.reserve(text.size() + 4);
  result += "«";
  result += text;
  result += "»";
  return result;
}

// "--name".
std::string dashed(std::string_view name) {
  std::string result = "--";
  result += name;
  return result;
}

std::optional<std::string> setBase(TerminalOptions& options, std::string_view value) {
  // An empty value comes from "--base=" or from an empty next argument; it is refused rather than
  // stored as a folder name.
  if (value.empty()) return "параметру «--base» нужно имя папки";
  options.base = std::string(value);
  return std::nullopt;
}

std::optional<std::string> setTeach(TerminalOptions& options, std::string_view value) {
  if (value.empty()) return "параметру «--teach» нужно имя файла";
  options.teach = std::string(value);
  return std::nullopt;
}

std::optional<std::string> setFind(TerminalOptions& options, std::string_view value) {
  if (value.empty()) return "параметру «--find» нужен текст";
  options.find = std::string(value);
  return std::nullopt;
}

std::optional<std::string> setForget(TerminalOptions& options, std::string_view value) {
  // A text of spaces alone is no text to forget.
  if (value.find_first_not_of(" \t") == std::string_view::npos)
    return "параметру «--forget» нужен текст";
  options.forget = std::string(value);
  return std::nullopt;
}

std::optional<std::string> setSeed(TerminalOptions& options, std::string_view value) {
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
  // Only a whole run of decimal digits that fits in 64 bits is accepted. from_chars rejects a
  // leading sign, stops before the end of "12x", and reports 18446744073709551616 as out of range,
  // so each of these gives the message with the value quoted.
  if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
    std::string reason = "параметру «--seed» нужно целое неотрицательное число, а не ";
    reason += quoted(value);
    return reason;
  }
  options.seed = seed;
  return std::nullopt;
}

// The value is ignored: "why" has no value name, so the parser only ever passes an empty value
// here.
std::optional<std::string> setWhy(TerminalOptions& options, std::string_view) {
  options.why = true;
  return std::nullopt;
}

// Row order is the order of --help and the order of the prefix search. The help and version rows
// carry a null apply, which is never called, because parseCommandLine returns on any action other
// than kRun before it reaches apply.
constexpr Option kOptions[] = {
    {"base", "ПАПКА",
     "взять базу фраз из папки ПАПКА: из папки, в которой\n"
     "есть папка Base (в любом регистре букв), или из самой\n"
     "папки Base",
     Action::kRun, setBase},
    {"teach", "ФАЙЛ",
     "обучить каждой строке файла ФАЙЛ (UTF-8; «-» —\n"
     "стандартный ввод), как если бы их набрали одну за\n"
     "другой, и сохранить базу фраз один раз",
     Action::kRun, setTeach},
    {"seed", "N",
     "брать ответы из генератора, заданного числом N, чтобы\n"
     "запуск можно было повторить (для тестов и опытов)",
     Action::kRun, setSeed},
    {"find", "ТЕКСТ",
     "показать, где в базе фраз стоит ТЕКСТ (без учёта\n"
     "регистра букв, Ё как Е): файл, номер строки, ключ,\n"
     "ответ или строка, по одному месту в строке",
     Action::kRun, setFind},
    {"forget", "ТЕКСТ",
     "забыть ТЕКСТ: удалить его из ответов каждого ключа\n"
     "(и в том виде, в каком фраза становится ответом) и\n"
     "строки W1.Dat и W2.Dat, равные ему или так показанные\n"
     "в разговоре; показать, что удалено",
     Action::kRun, setForget},
    {"why", "",
     "после каждого ответа и каждой реплики написать\n"
     "отдельной строкой, откуда они взяты (как «Почему\n"
     "такой ответ?» в окне): ключ, память, повтор, упрёк",
     Action::kRun, setWhy},
    {"help", "", "показать эту справку и выйти", Action::kHelp, nullptr},
    {"version", "", "показать сведения о версии и выйти", Action::kVersion, nullptr},
};

// The interrupted row differs by platform only in which signals it names; its status is
// kExitInterrupted on both.
constexpr ExitStatus kExitStatuses[] = {
    {kExitOk, "ввод или обучение окончены, или даны --help либо --version"},
    {kExitFailure,
     "базу фраз не удалось загрузить, создать или сохранить, текст\n"
     "для обучения не удалось прочитать, стандартный вывод закрыт,\n"
     "или --find не нашёл текст, а --forget не нашёл, что удалить"},
    {kExitUsage, "неверная командная строка"},
#ifdef _WIN32
    {kExitInterrupted,
     "обучение прервано (Ctrl+C или Ctrl+Break): файлы базы\n"
     "не изменены"},
#else
    {kExitInterrupted,
     "обучение прервано (Ctrl+C, SIGINT или SIGTERM): файлы\n"
     "базы не изменены"},
#endif
};

// For example, the message "лишний аргумент «x»" becomes "sobesednik-term: лишний аргумент «x»;
// подробнее: sobesednik-term --help".
CommandLine error(std::string_view program, const std::string& message) {
  CommandLine result;
  result.action = Action::kError;
  result.error =
      std::string(program) + ": " + message + "; подробнее: " + std::string(program) + " --help";
  return result;
}

// The option that `name` names whole or as an unambiguous beginning; the
// names that it could begin are collected in `candidates`.
const Option* findOption(std::string_view name, std::vector<std::string_view>& candidates) {
  // An exact name wins before any prefix is tried. For "--f", both find and forget begin with f,
  // so two candidates are collected and the result is null; "--fi" leaves only find. An empty name
  // matches no row and collects nothing, so it is reported as unknown.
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

// `text` with every line after the first indented by `indent`.
std::string indentedLines(std::string_view text, const std::string& indent) {
  std::string result;
  // Only the line breaks inside the text get the indent, so the first line stays wherever the
  // caller has already placed it.
  for (char c : text) {
    result += c;
    if (c == '\n') result += indent;
  }
  return result;
}

}  // namespace

// Both tables are constant arrays with static storage, so the returned span stays valid for the
// whole run.
std::span<const Option> optionTable() {
  return kOptions;
}

std::span<const ExitStatus> exitStatusTable() {
  return kExitStatuses;
}

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments,
                             std::string_view program) {
  CommandLine result;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Only the first "--" acts as the marker; after it every argument, another "--" included, is
    // an extra argument.
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" or a word without a dash is an operand, and this program accepts none.
    if (optionsEnded || !argument.starts_with('-') || argument == "-")
      return error(program, "лишний аргумент " + quoted(argument));
    // A single-dash argument such as "-x" is reported by the one character after its dash, because
    // there are no short options.
    if (!argument.starts_with("--"))
      return error(program, "неверный параметр — " + quoted(argument.substr(1, 1)));

    std::string_view name = argument.substr(2);
    std::optional<std::string_view> value;
    // The value is split at the first '=', so "--find=a=b" searches for "a=b", and "--find=" gives
    // an empty value that the setter refuses.
    if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    std::vector<std::string_view> candidates;
    const Option* option = findOption(name, candidates);
    // More than one candidate means an ambiguous prefix; no candidate at all means the name is
    // unknown.
    if (option == nullptr && candidates.size() > 1) {
      std::string message =
          "параметр " + quoted(dashed(name)) + " неоднозначен; возможные варианты:";
      for (std::string_view candidate : candidates) {
        message += ' ';
        message += quoted(dashed(candidate));
      }
      return error(program, message);
    }
    if (option == nullptr) return error(program, "неизвестный параметр " + quoted(dashed(name)));
    // Messages use the option's full name, so "--ba" is reported as «--base».
    const std::string spelled = dashed(option->name);

    if (option->valueName.empty()) {
      // The value check runs before the action test, so "--help=x" is an error rather than help.
      if (value) return error(program, "параметр " + quoted(spelled) + " не допускает аргумента");
    } else if (!value) {
      if (i + 1 == arguments.size())
        return error(program, "параметру " + quoted(spelled) + " нужен аргумент");
      // The next argument becomes the value whatever it looks like: "--find --help" searches for
      // the text "--help" and shows no help.
      value = arguments[++i];
    }
    // --help and --version end the parse here and discard any options already read.
    if (option->action != Action::kRun) {
      result.action = option->action;
      return result;
    }
    // A switch reaches apply with an empty value. A repeated option overwrites its field, so the
    // last value stands.
    if (std::optional<std::string> wrong = option->apply(result.options, value.value_or("")))
      return error(program, *wrong);
  }
  return result;
}

std::string helpText(std::string_view program) {
  std::string text = "Использование: " + std::string(program) + " [ПАРАМЕТР]...\n";
  text +=
      "Разговор с Собеседником, который говорит по-русски и учится на том, что ему\n"
      "говорят, в терминале или через каналы: по одной фразе в строке (UTF-8) на\n"
      "стандартном вводе; каждая фраза и ответ на неё — на стандартном выводе;\n"
      "сообщения о состоянии и ошибки — на стандартном выводе ошибок.\n"
      "\n"
      "Параметры можно сокращать, пока сокращение однозначно.\n"
      "\n";

  // Builds the left column of a help row, such as "--seed=N" or "--why".
  auto spelling = [](const Option& option) {
    std::string spelled = dashed(option.name);
    if (!option.valueName.empty()) {
      spelled += '=';
      spelled += option.valueName;
    }
    return spelled;
  };
  std::size_t width = 0;
  // Widths come from textWidth rather than size(), since the value names are Cyrillic and take two
  // bytes per letter in UTF-8.
  for (const Option& option : kOptions) width = std::max(width, textWidth(spelling(option)));
  for (const Option& option : kOptions) {
    const std::string spelled = spelling(option);
    // A row is six spaces, the spelling, then padding up to the widest spelling plus three.
    // Continuation lines get two more spaces than that column: with a widest spelling of 14
    // columns, the help starts after 23 columns and its later lines after 25.
    text += "      " + spelled + std::string(width - textWidth(spelled) + 3, ' ');
    text += indentedLines(option.help, std::string(6 + width + 3 + 2, ' '));
    text += '\n';
  }

  text +=
      "\n"
#ifdef _WIN32
      "Без --base база фраз — папка Base в текущей папке, если она там есть, а иначе\n"
      "%APPDATA%\\Sobesednik\\Base, которую первый запуск создаёт из начальной базы,\n"
      "лежащей рядом с программой.\n"
#else
      "Без --base база фраз — папка Base в текущей папке, если она там есть, а иначе\n"
      "$XDG_DATA_HOME/sobesednik/Base (~/.local/share/sobesednik/Base, если\n"
      "XDG_DATA_HOME не задана), которую первый запуск создаёт из начальной базы,\n"
      "установленной вместе с программой.\n"
#endif
      "\n"
      "Код возврата:\n";
  for (const ExitStatus& exit : kExitStatuses) {
    std::string status = std::to_string(exit.status);
    // The status is padded to five columns and later lines of its meaning are indented by seven
    // (two plus five), so they line up under the first line; "130" becomes "130  ".
    status.resize(5, ' ');
    text += "  " + status + indentedLines(exit.meaning, std::string(2 + 5, ' ')) + '\n';
  }
  return text;
}

std::string versionText(std::string_view program) {
  // SOBESEDNIK_VERSION has to expand to a string literal, because it is joined to the neighbouring
  // literals at compile time.
  return std::string(program) + " (Собеседник) " SOBESEDNIK_VERSION
                                "\n"
                                "© 2026 разработчики Собеседника.\n"
                                "Лицензия: MIT. Это свободная программа: её можно изменять и "
                                "распространять.\n"
                                "Никаких гарантий в пределах, допускаемых законом.\n";
}

}  // namespace sobesednik
