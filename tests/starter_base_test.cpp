// The starter phrase base shipped in data/Base: six plain Windows-1251 files
// with CR LF line ends that the line list loads by the names the system uses.
// Words.Dat holds a header line and well-formed, distinct key lines of which
// none hides another, and no line of any file reads as rude, so that the
// system's own words never draw a rebuke when a user says them back.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base_file.h"
#include "base_names.h"
#include "cp1251.h"
#include "keyword_scan.h"
#include "line_list.h"
#include "rude_words.h"
#include "upper_fold.h"

namespace sobesednik {
namespace {

// The first rude word that the scan finds in the fold of `line`, or nullopt.
std::optional<std::string> rudeWordIn(std::string_view line) {
  const std::string folded = upperFold(line);
  for (std::string_view word : rudeWordList().subspan(1)) {
    if (keywordFound(word, folded)) return std::string(word);
  }
  return std::nullopt;
}

struct StarterFile {
  std::string_view name;  // as the system spells it
  std::string_view path;  // below the data folder
  std::size_t minLines;
};

// Words.Dat: the header line and at least 60 key lines.
constexpr std::array<StarterFile, 6> kStarterFiles = {{
    {kWordsDat, "Base/Words.Dat", 61},
    {kW1Dat, "Base/W1.Dat", 40},
    {kW2Dat, "Base/W2.Dat", 40},
    {kPovtorDat, "Base/Povtor.Dat", 10},
    {kXDat, "Base/X.Dat", 10},
    {kPauseDat, "Base/Pause.Dat", 10},
}};

constexpr std::size_t kMaxLineBytes = 200;

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs each test inside the data folder, where "Base\\..." names resolve.
class StarterBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(SOBESEDNIK_DATA_DIR);
  }
  void TearDown() override { std::filesystem::current_path(saved_); }

  static std::vector<std::string> load(std::string_view name) {
    LineList list;
    list.load(name);
    return list.lines();
  }

 private:
  std::filesystem::path saved_;
};

// A key line split as the keyword stage reads it.
struct KeyLine {
  std::string key;
  std::vector<std::string> replies;  // each one ended by ";"
  bool wellFormed = false;
};

KeyLine parseKeyLine(const std::string& line) {
  KeyLine parsed;
  const std::size_t delimiter = line.find('^', 1);
  if (delimiter == std::string::npos) return parsed;
  parsed.key = line.substr(0, delimiter);
  std::string_view rest = std::string_view(line).substr(delimiter + 1);
  if (rest.empty() || rest.back() != ';') return parsed;
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    parsed.replies.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  parsed.wellFormed = true;
  return parsed;
}

TEST_F(StarterBaseTest, FilesArePlainCrLfTextThatLoads) {
  for (const StarterFile& f : kStarterFiles) {
    const std::string bytes = readBytes(f.path);
    ASSERT_FALSE(bytes.empty()) << f.path;
    EXPECT_NE(bytes.rfind("{\\rtf", 0), 0u) << f.path << " is RTF";
    EXPECT_TRUE(bytes.ends_with("\r\n")) << f.path << " does not end in CR LF";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const bool loneCr = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
      const bool loneLf = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
      ASSERT_FALSE(loneCr || loneLf) << f.path << " has a lone line break at byte " << i;
    }

    const std::vector<std::string> lines = load(f.name);
    EXPECT_EQ(lines, decodeBaseFile(bytes)) << f.path;
    EXPECT_GE(lines.size(), f.minLines) << f.path;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      const std::string where = std::string(f.path) + ":" + std::to_string(i);
      ASSERT_FALSE(line.empty()) << where << " is empty";
      EXPECT_NE(line.front(), ' ') << where;
      EXPECT_NE(line.back(), ' ') << where;
      EXPECT_LE(line.size(), kMaxLineBytes) << where;
      for (char c : line) {
        EXPECT_GE(static_cast<unsigned char>(c), 0x20) << where << " holds a control byte";
      }
    }
  }
}

TEST_F(StarterBaseTest, NoLineReadsAsRude) {
  for (const StarterFile& f : kStarterFiles) {
    const std::vector<std::string> lines = load(f.name);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::optional<std::string> word = rudeWordIn(lines[i]);
      EXPECT_FALSE(word.has_value()) << f.path << ":" << i << " «" << cp1251ToUtf8(lines[i])
                                     << "» holds " << cp1251ToUtf8(word.value_or(""));
    }
  }
}

TEST_F(StarterBaseTest, WordsDatKeyLinesAreWellFormedAndDistinct) {
  const std::vector<std::string> lines = load(kWordsDat);
  ASSERT_GE(lines.size(), 2u);
  std::set<std::string> keys;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string where =
        "Words.Dat:" + std::to_string(i) + " «" + cp1251ToUtf8(lines[i]) + "»";
    const KeyLine parsed = parseKeyLine(lines[i]);
    ASSERT_TRUE(parsed.wellFormed) << where << " is no key line ending in ';'";
    EXPECT_EQ(parsed.key, upperFold(parsed.key)) << where << ": key holds lowercase letters";
    EXPECT_EQ(parsed.key.find(';'), std::string::npos) << where;
    EXPECT_GE(parsed.replies.size(), 2u) << where;
    EXPECT_LE(parsed.replies.size(), 4u) << where;
    for (const std::string& reply : parsed.replies) {
      EXPECT_FALSE(reply.empty()) << where << " has an empty reply";
    }
    EXPECT_TRUE(keys.insert(parsed.key).second) << where << ": key already used";
  }
}

// No key is found inside another key, so that no line shadows another
// whatever their order in the file.
TEST_F(StarterBaseTest, NoKeyHidesAnother) {
  const std::vector<std::string> lines = load(kWordsDat);
  std::vector<std::string> keys;
  for (std::size_t i = 1; i < lines.size(); ++i) keys.push_back(parseKeyLine(lines[i]).key);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (std::size_t j = 0; j < keys.size(); ++j) {
      if (i == j || keys[i].empty()) continue;
      EXPECT_FALSE(keywordFound(keys[i], keys[j]))
          << "key «" << cp1251ToUtf8(keys[i]) << "» is found in key «" << cp1251ToUtf8(keys[j])
          << "»";
    }
  }
}

}  // namespace
}  // namespace sobesednik
