// The sources of the starter base, data/base-src: UTF-8 text files that
// people write and review, from which the six Base files are made.
//
//   NN-topic.txt   read in file-name order; lines: "# comment", blank lines,
//                  "@tier N" (N from 1 to 4: the tier of the key lines that
//                  follow) and key lines «KEY^reply;reply;»; a key written
//                  with Ё gives two key lines, as written and with each Ё
//                  of the key as Е, since people type both
//   files/W1.txt, W2.txt, Povtor.txt, X.txt, Pause.txt
//                  one line of the Base file of that name a line; blank lines
//                  and "# comment" lines are skipped
//
// Words.Dat is the header line «Словарь Собеседника», then every tier-1 key
// line (files in name order, lines in order), then tier 2, 3 and 4; every
// file is Windows-1251 text with CR LF line ends.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sobesednik::base_tools {

// One key line of the sources, in Windows-1251, and where it was written.
struct SourceLine {
  std::string text;   // «KEY^reply;...;»
  std::string where;  // «01-greet.txt:12»
  int tier = 0;
};

// What the sources give: the lines of the six Base files, and what is wrong
// with them (a line that cannot be read, or a character Windows-1251 lacks).
struct StarterBase {
  std::vector<SourceLine> keyLines;  // in the order of Words.Dat, header left out
  // The lines of W1.Dat, W2.Dat, Povtor.Dat, X.Dat and Pause.Dat, in the order
  // of otherFiles().
  std::array<std::vector<std::string>, 5> others;
  std::vector<std::string> problems;  // «01-greet.txt:3: ...» (UTF-8)
};

// The header line of Words.Dat (Windows-1251).
std::string wordsHeader();

// The five Base files other than Words.Dat, as the sources name them
// ("W1") and the base does ("W1.Dat").
const std::array<std::string_view, 5>& otherFiles();

// Reads the sources in `folder`. A folder without them, or a file that
// cannot be read, is a problem, not an exception.
StarterBase readSources(const std::filesystem::path& folder);

// The key lines of a Words.Dat file (Windows-1251, any line ends), header
// left out, each with its place («Words.Dat:2»).
std::vector<SourceLine> readWordsDat(const std::filesystem::path& file, std::string& problem);

// The bytes of each Base file the sources give: "Words.Dat" and the others.
std::vector<std::pair<std::string, std::string>> baseFiles(const StarterBase& base);

// Writes the six files into `folder` (made when missing). Throws
// std::runtime_error when one cannot be written.
void writeBase(const StarterBase& base, const std::filesystem::path& folder);

// The differences between the files in `folder` and what the sources give:
// for each file that differs, its first differing line, both versions shown
// (UTF-8). Empty when they are the same.
std::vector<std::string> compareBase(const StarterBase& base, const std::filesystem::path& folder);

}  // namespace sobesednik::base_tools
