// sobesednik-base-tool: the starter base from its sources, and the checks of
// its keys. A tool for the people who write the base; not installed.
//
//   sobesednik-base-tool build SRC BASE        writes the six Base files
//   sobesednik-base-tool compare SRC BASE      fails when BASE differs
//   sobesednik-base-tool order SRC|WORDS.DAT   fails on keys that never answer
//   sobesednik-base-tool false-hits SRC|WORDS.DAT [ALLOWED] < FORMS
//                                              fails on false hits
//
// SRC is a folder of sources (base_sources.h); in its place a Words.Dat file
// can be checked. FORMS are lines «lemma form form ...», as
// `aspell -d ru dump master | aspell -l ru expand` prints them; ALLOWED
// defaults to SRC/allowed-hits.txt. Problems go to the standard output, one
// a line, in UTF-8; the exit status is 0 when there are none, 1 when there
// are, 2 on a wrong command line.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "base_sources.h"
#include "cp1251.h"
#include "false_hits.h"
#include "key_line.h"
#include "key_order.h"

namespace {

namespace fs = std::filesystem;
using namespace sobesednik;
using namespace sobesednik::base_tools;

int usage() {
  std::cerr << "usage: sobesednik-base-tool build SRC BASE\n"
               "       sobesednik-base-tool compare SRC BASE\n"
               "       sobesednik-base-tool order SRC|WORDS.DAT\n"
               "       sobesednik-base-tool false-hits SRC|WORDS.DAT [ALLOWED] < FORMS\n";
  return 2;
}

int report(const std::vector<std::string>& problems, const std::string& what) {
  for (const std::string& problem : problems) std::cout << problem << '\n';
  std::cerr << problems.size() << ' ' << what << '\n';
  return problems.empty() ? 0 : 1;
}

// The key lines of the sources in SRC, or of the Words.Dat file SRC.
bool keyLinesOf(const fs::path& source, std::vector<SourceLine>& lines,
                std::vector<std::string>& problems) {
  if (fs::is_directory(source)) {
    StarterBase base = readSources(source);
    lines = std::move(base.keyLines);
    problems = std::move(base.problems);
  } else {
    std::string problem;
    lines = readWordsDat(source, problem);
    if (!problem.empty()) problems.push_back(problem);
  }
  return problems.empty();
}

std::string keyOf(const SourceLine& line) {
  const std::size_t delimiter = findKeyDelimiter(line.text);
  return line.text.substr(0, delimiter == std::string::npos ? line.text.size() : delimiter);
}

int order(const fs::path& source) {
  std::vector<SourceLine> lines;
  std::vector<std::string> problems;
  if (!keyLinesOf(source, lines, problems)) return report(problems, "problems in the sources");
  std::vector<std::string> keys;
  std::vector<std::size_t> lineOfKey;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!hasReplies(lines[i].text)) continue;
    keys.push_back(keyOf(lines[i]));
    lineOfKey.push_back(i);
  }
  const std::vector<std::string_view> views(keys.begin(), keys.end());
  for (const HiddenKey& hidden : hiddenKeys(views)) {
    const SourceLine& line = lines[lineOfKey[hidden.key]];
    std::string problem =
        line.where + ": key «" + cp1251ToUtf8(keys[hidden.key]) + "» never answers: ";
    if (hidden.by) {
      const SourceLine& by = lines[lineOfKey[*hidden.by]];
      problem += "«" + cp1251ToUtf8(keys[*hidden.by]) + "» (" + by.where +
                 ") comes first and is found wherever it is";
    } else {
      problem += "a key of spaces alone is found in no phrase";
    }
    problems.push_back(problem);
  }
  return report(problems, "keys that never answer");
}

int falseHitsOf(const fs::path& source, const fs::path& allowedFile) {
  std::vector<SourceLine> lines;
  std::vector<std::string> problems;
  if (!keyLinesOf(source, lines, problems)) return report(problems, "problems in the sources");
  std::set<std::pair<std::string, std::string>> allowed;
  if (fs::exists(allowedFile)) {
    std::ifstream in(allowedFile);
    allowed = readAllowedHits(in, problems);
  }
  std::vector<std::string> keys;
  for (const SourceLine& line : lines) keys.push_back(keyOf(line));
  const std::vector<std::string_view> views(keys.begin(), keys.end());
  std::size_t forms = 0;
  for (const FalseHit& hit : falseHits(views, std::cin, allowed, &forms))
    problems.push_back(lines[hit.key].where + ": key «" + cp1251ToUtf8(keys[hit.key]) + "» hits «" +
                       hit.form + "», a form of «" + hit.lemma + "»");
  if (forms == 0) problems.push_back("no word forms were read");
  return report(problems, "false hits (" + std::to_string(forms) + " forms read)");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  try {
    if (args[0] == "build" && args.size() == 3) {
      const StarterBase base = readSources(args[1]);
      if (!base.problems.empty()) return report(base.problems, "problems in the sources");
      writeBase(base, args[2]);
      std::cerr << base.keyLines.size() << " key lines written to " << args[2] << '\n';
      return 0;
    }
    if (args[0] == "compare" && args.size() == 3) {
      const StarterBase base = readSources(args[1]);
      if (!base.problems.empty()) return report(base.problems, "problems in the sources");
      return report(compareBase(base, args[2]),
                    "files of " + args[2] + " differ from what the sources give");
    }
    if (args[0] == "order" && args.size() == 2) return order(args[1]);
    if (args[0] == "false-hits" && (args.size() == 2 || args.size() == 3)) {
      const fs::path source = args[1];
      const fs::path allowed = args.size() == 3           ? fs::path(args[2])
                               : fs::is_directory(source) ? source / "allowed-hits.txt"
                                                          : fs::path();
      return falseHitsOf(source, allowed);
    }
  } catch (const std::exception& error) {
    std::cerr << "sobesednik-base-tool: " << error.what() << '\n';
    return 2;
  }
  return usage();
}
