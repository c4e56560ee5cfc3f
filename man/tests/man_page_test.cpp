// The manual pages as the build made them, read as a reader of the page
// sees them: every option and exit status of sobesednik-term and every item
// of the window's menu is described, and groff and lexgrog take the pages
// without a complaint.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"
#include "texts.h"

namespace sobesednik {
namespace {

const std::string kTermPage = SOBESEDNIK_MAN_DIR "/sobesednik-term.6";
const std::string kWindowPage = SOBESEDNIK_MAN_DIR "/sobesednik.6";

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

// A source line of a page as its reader sees it: without the request that
// sets its font, the quotes that group words, and the escapes of fonts and
// special characters.
std::string plain(std::string line) {
  for (std::string_view request : {".B ", ".I ", ".BR ", ".IR ", ".RI ", ".BI ", ".SS ", ".SH "})
    if (line.starts_with(request)) line = line.substr(request.size());
  if (line.starts_with(".")) return "";
  const std::pair<std::string_view, std::string_view> escapes[] = {
      {"\\fB", ""},   {"\\fI", ""},   {"\\fR", ""},   {"\\fP", ""},   {"\\-", "-"},
      {"\\(Fo", "«"}, {"\\(Fc", "»"}, {"\\(em", "—"}, {"\\(en", "–"}, {"\\&", ""},
      {"\\%", ""},    {"\\,", ""},    {"\\e", "\\"},  {"\"", ""},
  };
  for (const auto& [from, to] : escapes) replaceAll(line, from, to);
  return line;
}

// A page cut into its sections (.SH) and subsections (.SS): for each, the
// tags of its tagged paragraphs (the line after .TP) and its whole text,
// with every run of spaces and line breaks one space.
struct Part {
  std::vector<std::string> tags;
  std::string text;
};
using Page = std::map<std::string, Part>;

Page readPage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  Page page;
  std::string section;
  std::string subsection;
  bool tagNext = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(".SH ")) {
      section = plain(line);
      subsection.clear();
      continue;
    }
    if (line.starts_with(".SS ")) {
      subsection = plain(line);
      continue;
    }
    if (line == ".TP") {
      tagNext = true;
      continue;
    }
    const std::string text = plain(line);
    for (const std::string& name : {section, subsection}) {
      if (name.empty()) continue;
      Part& part = page[name];
      if (tagNext) part.tags.push_back(text);
      if (!text.empty()) part.text += (part.text.empty() ? "" : " ") + text;
    }
    tagNext = false;
  }
  return page;
}

// `text` with every line break a space.
std::string oneLine(std::string_view text) {
  std::string line(text);
  replaceAll(line, "\n", " ");
  return line;
}

std::string withoutMnemonic(std::string_view text) {
  std::string plain(text);
  replaceAll(plain, "&", "");
  return plain;
}

TEST(ManPage, TermPageDescribesEveryOptionAsHelpDoes) {
  const Page page = readPage(kTermPage);
  ASSERT_TRUE(page.contains("ПАРАМЕТРЫ")) << kTermPage;
  const Part& options = page.at("ПАРАМЕТРЫ");
  std::vector<std::string> expected;
  for (const Option& option : optionTable()) {
    std::string tag = "--" + std::string(option.name);
    if (!option.valueName.empty()) tag += "=" + std::string(option.valueName);
    expected.push_back(tag);
    EXPECT_NE(options.text.find(tag + " " + oneLine(option.help)), std::string::npos)
        << tag << " in\n"
        << options.text;
  }
  EXPECT_EQ(options.tags, expected);
}

TEST(ManPage, TermPageGivesEveryExitStatus) {
  const Page page = readPage(kTermPage);
  ASSERT_TRUE(page.contains("КОД ВЫХОДА")) << kTermPage;
  const Part& statuses = page.at("КОД ВЫХОДА");
  std::vector<std::string> expected;
  for (const ExitStatus& exit : exitStatusTable()) {
    const std::string status = std::to_string(exit.status);
    expected.push_back(status);
    EXPECT_NE(statuses.text.find(status + " " + oneLine(exit.meaning)), std::string::npos)
        << status << " in\n"
        << statuses.text;
  }
  EXPECT_EQ(statuses.tags, expected);
  EXPECT_NE(page.at("ОПИСАНИЕ").text.find("Ctrl+C"), std::string::npos)
      << "the description tells how a teach is interrupted";
}

TEST(ManPage, WindowPageDescribesEveryMenuItem) {
#ifndef SOBESEDNIK_WINDOW_PAGE
  GTEST_SKIP() << "built without the window";
#endif
  const Page page = readPage(kWindowPage);
  for (const text::Menu& menu : text::windowMenus()) {
    const std::string section = "Меню «" + withoutMnemonic(menu.title) + "»";
    ASSERT_TRUE(page.contains(section)) << kWindowPage << ": " << section;
    std::vector<std::string> expected;
    for (std::string_view item : menu.items) expected.push_back("«" + withoutMnemonic(item) + "»");
    EXPECT_EQ(page.at(section).tags, expected) << section;
  }
  EXPECT_NE(page.at("ОПИСАНИЕ").text.find("«" + std::string(text::sayButton()) + "»"),
            std::string::npos);
}

// What `command` writes on standard output and standard error.
std::string outputOf(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return "cannot run " + command;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  const int status = ::pclose(pipe);
  if (status != 0) output += "\n(exit status " + std::to_string(status) + ")";
  return output;
}

TEST(ManPage, GroffAndLexgrogTakeThePagesWithoutAComplaint) {
  if (outputOf("command -v man lexgrog >/dev/null").find("exit status") != std::string::npos)
    GTEST_SKIP() << "man or lexgrog is not installed";
  struct Case {
    std::string path;
    std::string whatis;
  } cases[] = {
      {kTermPage, "sobesednik-term - собеседник, который говорит по-русски и учится, в терминале"},
#ifdef SOBESEDNIK_WINDOW_PAGE
      {kWindowPage, "sobesednik - собеседник, который говорит по-русски и учится у вас"},
#endif
  };
  for (const Case& c : cases) {
    // As lintian checks a page: every groff warning on, the output thrown away.
    EXPECT_EQ(outputOf("LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "
                       "-Tutf8 -Z '" +
                       c.path + "' >/dev/null"),
              "")
        << c.path;
    EXPECT_EQ(outputOf("lexgrog '" + c.path + "'"), c.path + ": \"" + c.whatis + "\"\n") << c.path;
    std::ifstream in(c.path, std::ios::binary);
    std::ostringstream source;
    source << in.rdbuf();
    EXPECT_EQ(source.str().find('@'), std::string::npos) << c.path << ": a placeholder left";
  }
}

}  // namespace
}  // namespace sobesednik
