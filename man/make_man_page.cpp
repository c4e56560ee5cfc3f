// make-man-page: a manual page made from its template, run at build time.
//
//   make-man-page VERSION TEMPLATE OUTPUT
//
// The template is the hand-written page (UTF-8 groff) with placeholders that
// the program's own tables fill, so that the page says what the program does:
//   @VERSION@      the program's version
//   @OPTIONS@      (a line of its own) every row of the table of options of
//                  sobesednik-term, as --help shows it (options.h)
//   @EXIT_STATUS@  (a line of its own) every row of its table of exit statuses
//   @TEXT:name@    a text of the window (texts.h) without its mnemonic mark,
//                  e.g. @TEXT:teachItem@ for «Обучить из файла…»
// A page that names a menu (@TEXT:systemMenu@) must name every item of it
// (text::windowMenus()). An unknown placeholder, or a menu item left out,
// fails with status 1 and a message on standard error.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "options.h"
#include "texts.h"

namespace {

using namespace sobesednik;

struct NamedText {
  std::string_view name;
  std::string_view (*text)();
};

constexpr NamedText kTexts[] = {
    {"systemMenu", text::systemMenu},
    {"newDialogueItem", text::newDialogueItem},
    {"teachItem", text::teachItem},
    {"exitItem", text::exitItem},
    {"sayButton", text::sayButton},
    {"teachDialogTitle", text::teachDialogTitle},
    {"cancelButton", text::cancelButton},
    {"editMenu", text::editMenu},
    {"forgetLessonItem", text::forgetLessonItem},
    {"baseWindowItem", text::baseWindowItem},
    {"whyReplyItem", text::whyReplyItem},
    {"whyLastReplyItem", text::whyLastReplyItem},
    {"neverAgainLastReplyItem", text::neverAgainLastReplyItem},
    {"neverAgainItem", text::neverAgainItem},
};

// A window text as a reader names it: without the "&" of its mnemonic.
std::string withoutMnemonic(std::string_view text) {
  std::string plain;
  for (char c : text)
    if (c != '&') plain += c;
  return plain;
}

// Whether the character of `text` that starts at byte `at` (or ends just
// before it, with `before`) belongs to a word: a Latin or Cyrillic letter, a
// digit or "_"; punctuation such as «, » and — does not.
bool inWord(std::string_view text, std::size_t at, bool before = false) {
  if (before) {
    if (at == 0) return false;
    do --at;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
  }
  if (at >= text.size()) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (byte(at) < 0x80) return std::isalnum(byte(at)) != 0 || text[at] == '_';
  if ((byte(at) & 0xE0) != 0xC0 || at + 1 >= text.size()) return false;
  const unsigned code = ((byte(at) & 0x1Fu) << 6) | (byte(at + 1) & 0x3Fu);
  return code >= 0x400 && code <= 0x4FF;
}

// `text` (UTF-8, "\n" between lines) as groff source lines: a backslash
// escaped, a dash that begins a word ("--base", "«-»") a minus sign, the
// whole word `italic` in italics, and no line taken for a request.
std::string roff(std::string_view text, std::string_view italic = {}) {
  std::string result;
  bool lineStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (lineStart && (c == '.' || c == '\'')) result += "\\&";
    lineStart = c == '\n';
    const bool wordStart = !inWord(text, i, true);
    if (c == '\\') {
      result += "\\e";
    } else if (c == '-' && (wordStart || text[i - 1] == '-')) {
      result += "\\-";
    } else if (!italic.empty() && wordStart && text.substr(i).starts_with(italic) &&
               !inWord(text, i + italic.size())) {
      result += "\\fI";
      result += italic;
      result += "\\fR";
      i += italic.size() - 1;
    } else {
      result += c;
    }
  }
  return result;
}

std::string optionsPart() {
  std::string part;
  for (const Option& option : optionTable()) {
    part += ".TP\n\\fB" + roff("--" + std::string(option.name)) + "\\fR";
    if (!option.valueName.empty()) part += "=\\fI" + std::string(option.valueName) + "\\fR";
    part += '\n' + roff(option.help, option.valueName) + '\n';
  }
  return part;
}

std::string exitStatusPart() {
  std::string part;
  for (const ExitStatus& exit : exitStatusTable())
    part += ".TP\n.B " + std::to_string(exit.status) + '\n' + roff(exit.meaning) + '\n';
  return part;
}

// Replaces the placeholders within `line`; false with a message on an
// unknown one. The names of the texts used are added to `used`.
bool fillLine(std::string& line, const std::string& version, std::set<std::string>& used) {
  std::string filled;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = line.find('@', at);
    if (open == std::string::npos) break;
    const std::size_t close = line.find('@', open + 1);
    if (close == std::string::npos) break;
    const std::string name = line.substr(open + 1, close - open - 1);
    filled += line.substr(at, open - at);
    at = close + 1;
    if (name == "VERSION") {
      filled += version;
      continue;
    }
    bool known = false;
    if (name.starts_with("TEXT:")) {
      for (const NamedText& text : kTexts) {
        if (text.name != std::string_view(name).substr(5)) continue;
        filled += roff(withoutMnemonic(text.text()));
        used.insert(withoutMnemonic(text.text()));
        known = true;
      }
    }
    if (!known) {
      std::cerr << "make-man-page: unknown placeholder @" << name << "@\n";
      return false;
    }
  }
  line = filled + line.substr(at);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::cerr << "usage: make-man-page VERSION TEMPLATE OUTPUT\n";
    return 2;
  }
  const std::string version = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << "make-man-page: cannot read " << argv[2] << '\n';
    return 1;
  }
  std::ostringstream page;
  page << ".\\\" Made by make-man-page from its template: edit that, or the tables it reads.\n";
  std::set<std::string> used;
  for (std::string line; std::getline(in, line);) {
    if (line == "@OPTIONS@") {
      page << optionsPart();
    } else if (line == "@EXIT_STATUS@") {
      page << exitStatusPart();
    } else {
      if (!fillLine(line, version, used)) return 1;
      page << line << '\n';
    }
  }
  for (const text::Menu& menu : text::windowMenus()) {
    if (used.count(withoutMnemonic(menu.title)) == 0) continue;
    for (std::string_view item : menu.items) {
      if (used.count(withoutMnemonic(item)) == 0) {
        std::cerr << "make-man-page: " << argv[2] << " describes the menu «"
                  << withoutMnemonic(menu.title) << "» but not its item «" << withoutMnemonic(item)
                  << "»\n";
        return 1;
      }
    }
  }
  const std::string temporary = std::string(argv[3]) + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << page.str();
    if (!out.flush()) {
      std::cerr << "make-man-page: cannot write " << temporary << '\n';
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[3]) != 0) {
    std::cerr << "make-man-page: cannot write " << argv[3] << '\n';
    return 1;
  }
  return 0;
}
