/*
 * Builds the starter base from its UTF-8 sources, then writes or checks the Windows-1251 Base
 * files. readSources gathers key lines from the topic files and checks each line. It sorts them
 * into four tiers and then flattens the tiers, while the five other files go line by line into
 * StarterBase::others. Every fault becomes a text in problems rather than an exception. writeBase
 * and compareBase both get their bytes from baseFiles, so what is written is exactly what is
 * compared. readWordsDat reads an existing Words.Dat back into key lines for the checks.
 */
#include "base_sources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cp1251.h"
#include "key_line.h"
#include "plain_text.h"

namespace sobesednik::base_tools {
namespace fs = std::filesystem;
namespace {

constexpr char kCapitalYo = '\xA8';  // Ё
constexpr char kCapitalYe = '\xC5';  // Е

// Reads the whole file as raw bytes; it returns false only when the file cannot be opened, and an
// empty file gives true with empty bytes.
bool readFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

std::vector<std::string> splitLines(const std::string& text) {
  return splitPlainText(text);
}

// An empty line, one of spaces and tabs alone, or one whose first other character is '#' is
// neither a key line nor a Base line.
bool skipped(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

// Turns Windows-1251 back into UTF-8, since the messages are UTF-8.
std::string shown(std::string_view cp1251) {
  return cp1251ToUtf8(cp1251);
}

// A key line of a topic file, as Windows-1251, or the problem with it.
std::string keyLineProblem(std::string_view line) {
  // A line with a '^' but no replies passes, because the delimiter is its last character;
  // «НЕТ^Нет!;Нет» fails, ending on a letter.
  const std::size_t delimiter = findKeyDelimiter(line);
  if (delimiter == std::string_view::npos) return "no \"^\" after the key";
  if (line.back() != ';' && delimiter + 1 != line.size())
    return "the last reply is not ended by \";\"";
  return {};
}

}  // namespace

std::string wordsHeader() {
  return *utf8ToCp1251("Словарь Собеседника");
}

// Its order is the index order of StarterBase::others and of the files baseFiles makes after
// Words.Dat.
const std::array<std::string_view, 5>& otherFiles() {
  static const std::array<std::string_view, 5> kFiles = {"W1", "W2", "Povtor", "X", "Pause"};
  return kFiles;
}

StarterBase readSources(const fs::path& folder) {
  StarterBase base;
  std::vector<fs::path> topics;
  std::error_code error;
  // With the error-code overload, a missing folder sets `error` instead of throwing.
  // allowed-hits.txt lies beside the topics but is not one of them.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".txt" &&
        entry.path().filename() != "allowed-hits.txt")
      topics.push_back(entry.path());
  if (error) {
    base.problems.push_back(folder.string() + ": " + error.message());
    return base;
  }
  // The iterator's order is unspecified; sorting paths of one folder gives file-name order, which
  // fixes the order of lines within each tier.
  std::sort(topics.begin(), topics.end());
  std::array<std::vector<SourceLine>, 4> tiers;
  for (const fs::path& path : topics) {
    const std::string name = path.filename().string();
    std::string bytes;
    if (!readFile(path, bytes)) {
      base.problems.push_back(name + ": cannot be read");
      continue;
    }
    // Each file starts with no tier, so every topic file must name one before its first key line.
    int tier = 0;
    const std::vector<std::string> lines = splitLines(bytes);
    for (std::size_t n = 0; n < lines.size(); ++n) {
      // Places count every line from 1, skipped ones too, so «01-greet.txt:6» is the sixth line of
      // the file.
      const std::string where = name + ":" + std::to_string(n + 1);
      const std::string& line = lines[n];
      if (skipped(line)) continue;
      if (line.starts_with("@tier")) {
        const std::string rest = line.substr(5);
        // Only «@tier N» with one space and a digit from 1 to 4 sets a tier. Anything else, such
        // as «@tier 5» or a trailing space, resets it to 0, so the key lines after it are reported
        // until a valid @tier.
        tier = rest.size() == 2 && rest[0] == ' ' && rest[1] >= '1' && rest[1] <= '4'
                   ? rest[1] - '0'
                   : 0;
        if (tier == 0) base.problems.push_back(where + ": not \"@tier N\", N from 1 to 4");
        continue;
      }
      // The checks run in order: conversion, key-line form, then tier. Each failure skips the
      // line, so a line before any tier that also lacks '^' is reported only for the '^'.
      const std::optional<std::string> text = utf8ToCp1251(line);
      if (!text) {
        base.problems.push_back(where + ": a character Windows-1251 lacks: " +
                                firstCharacterNotInCp1251(line).value_or("?"));
        continue;
      }
      if (const std::string why = keyLineProblem(*text); !why.empty()) {
        base.problems.push_back(where + ": " + why);
        continue;
      }
      if (tier == 0) {
        base.problems.push_back(where + ": a key line before any \"@tier N\"");
        continue;
      }
      // Here `lines` is the tier's list, hiding the file's lines for the rest of this loop body.
      std::vector<SourceLine>& lines = tiers[static_cast<std::size_t>(tier - 1)];
      lines.push_back({*text, where, tier});
      // People type «живешь» as often as «живёшь»: a key written with Ё also
      // stands for its spelling with Е, on the line right after it.
      const std::size_t delimiter = text->find('^', 1);
      std::string twin = *text;
      std::replace(twin.begin(), twin.begin() + static_cast<std::ptrdiff_t>(delimiter), kCapitalYo,
                   kCapitalYe);
      if (twin != *text) lines.push_back({std::move(twin), where, tier});
    }
  }
  // Tier 1 lines come first, then tiers 2, 3 and 4; within a tier, files are in name order and
  // lines in file order.
  for (std::vector<SourceLine>& tier : tiers)
    for (SourceLine& line : tier) base.keyLines.push_back(std::move(line));

  // The other files are read from the files subfolder with no key-line or tier checks; a missing
  // one is a problem and leaves its list empty.
  for (std::size_t f = 0; f < otherFiles().size(); ++f) {
    const std::string name = std::string(otherFiles()[f]) + ".txt";
    std::string bytes;
    if (!readFile(folder / "files" / name, bytes)) {
      base.problems.push_back("files/" + name + ": cannot be read");
      continue;
    }
    const std::vector<std::string> lines = splitLines(bytes);
    for (std::size_t n = 0; n < lines.size(); ++n) {
      if (skipped(lines[n])) continue;
      const std::optional<std::string> text = utf8ToCp1251(lines[n]);
      if (!text) {
        base.problems.push_back("files/" + name + ":" + std::to_string(n + 1) +
                                ": a character Windows-1251 lacks: " +
                                firstCharacterNotInCp1251(lines[n]).value_or("?"));
        continue;
      }
      base.others[f].push_back(*text);
    }
  }
  return base;
}

// The first line is taken as the header and is neither kept nor checked. The rest become key lines
// as they are, with no skipping of comments, numbered from 2 and with tier 0. `problem` is set
// only when the file cannot be read.
std::vector<SourceLine> readWordsDat(const fs::path& file, std::string& problem) {
  std::vector<SourceLine> keyLines;
  std::string bytes;
  if (!readFile(file, bytes)) {
    problem = file.string() + ": cannot be read";
    return keyLines;
  }
  const std::vector<std::string> lines = splitLines(bytes);
  const std::string name = file.filename().string();
  for (std::size_t n = 1; n < lines.size(); ++n)
    keyLines.push_back({lines[n], name + ":" + std::to_string(n + 1), 0});
  return keyLines;
}

std::vector<std::pair<std::string, std::string>> baseFiles(const StarterBase& base) {
  std::vector<std::pair<std::string, std::string>> files;
  // Every line, the last too, ends in CR LF; a file with no lines gives empty bytes.
  std::string words = wordsHeader() + "\r\n";
  for (const SourceLine& line : base.keyLines) words += line.text + "\r\n";
  files.emplace_back("Words.Dat", std::move(words));
  for (std::size_t f = 0; f < otherFiles().size(); ++f) {
    std::string bytes;
    for (const std::string& line : base.others[f]) bytes += line + "\r\n";
    files.emplace_back(std::string(otherFiles()[f]) + ".Dat", std::move(bytes));
  }
  return files;
}

void writeBase(const StarterBase& base, const fs::path& folder) {
  fs::create_directories(folder);
  for (const auto& [name, bytes] : baseFiles(base)) {
    // Closing before the check lets a failure while flushing show in the stream state. The first
    // file that fails throws, and the files before it stay written.
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) throw std::runtime_error((folder / name).string() + ": cannot be written");
  }
}

std::vector<std::string> compareBase(const StarterBase& base, const fs::path& folder) {
  std::vector<std::string> differences;
  for (const auto& [name, expected] : baseFiles(base)) {
    std::string committed;
    if (!readFile(folder / name, committed)) {
      differences.push_back(name + ": missing in " + folder.string());
      continue;
    }
    // Byte-equal files give no entry; only unequal ones are split into lines to name the first
    // that differs.
    if (committed == expected) continue;
    const std::vector<std::string> have = splitLines(committed);
    const std::vector<std::string> want = splitLines(expected);
    std::size_t n = 0;
    while (n < have.size() && n < want.size() && have[n] == want[n]) ++n;
    std::string difference = name + " line " + std::to_string(n + 1) + ": ";
    if (n == have.size() && n == want.size()) {
      difference += "the same lines, other line ends or encoding bytes";
    } else {
      // A side that has run out of lines shows «nothing», as when a committed file is one line
      // short.
      difference += "committed " + (n < have.size() ? "«" + shown(have[n]) + "»" : "nothing") +
                    ", the sources give " +
                    (n < want.size() ? "«" + shown(want[n]) + "»" : "nothing");
    }
    differences.push_back(difference);
  }
  return differences;
}

}  // namespace sobesednik::base_tools
