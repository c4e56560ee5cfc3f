// Another program as the judge of our saved RTF: a Base file saved by
// saveBaseFile() is converted to text by a word processor, and that text must
// hold the same lines in the same order.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cp1251.h"

namespace sobesednik::testing {

// Lines a user could leave in a Base file, with what is tricky for RTF:
// backslashes, braces, leading spaces, the ";" and "^" of key lines, all the
// punctuation of Windows-1251, a tab and an empty line. UTF-8 here; see
// oracleLines() for the Windows-1251 form.
inline const std::vector<std::string>& oracleLinesUtf8() {
  static const std::vector<std::string> lines = {
      "Привет! Как тебя зовут?",
      "Меня зовут Собеседник.",
      "Ёлки-палки, ёжик — «колючий», а ёлка – нет.",
      "ПРИВЕТ^Привет.;Здравствуй!;",
      "^А^Б;",
      "Путь C:\\Base\\Words.Dat и \\par с \\'cf",
      "{в фигурных скобках} и }{ наоборот",
      "  два пробела в начале",
      "пробелы  между   словами    и в конце  ",
      "",
      "Вопрос? Ответ! Многоточие… №5, 100%, $1 & @ „цитата“ ‘да’",
      "\tс табуляцией",
      "Latin text 0123456789 ~`|<>=+*#",
      "Конец.",
  };
  return lines;
}

inline std::vector<std::string> oracleLines() {
  std::vector<std::string> lines;
  for (const std::string& line : oracleLinesUtf8()) lines.push_back(*utf8ToCp1251(line));
  return lines;
}

// The full path of `program` found on PATH, or nullopt.
inline std::optional<std::filesystem::path> findProgram(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    std::filesystem::path candidate = std::filesystem::path(folder) / program;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

// `text` split at every "\n"; the parts are the lines.
inline std::vector<std::string> splitAtLf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
    lines.emplace_back(text.substr(start, end - start));
  lines.emplace_back(text.substr(start));
  return lines;
}

// Windows-1251 lines as UTF-8, for readable failure messages.
inline std::vector<std::string> asUtf8(const std::vector<std::string>& lines) {
  std::vector<std::string> utf8;
  for (const std::string& line : lines) utf8.push_back(cp1251ToUtf8(line));
  return utf8;
}

}  // namespace sobesednik::testing
