/*
 * Checks that resolveBaseName maps the system's spelling of a Base file onto the file that is
 * actually on disk under a temporary folder. Letters match without regard to case, an exact
 * spelling wins, and a name with no match keeps the spelling it was given. Each case clears both
 * spellings of the folder, writes its files and resolves the name. expectResolvedTo then compares
 * the result as text, or on Windows by file identity when the expected file exists.
 */
#include "base_names.h"

#include "platform.h"
#include "temp_dir.h"

namespace sobesednik {
namespace {

using BaseNamesTest = testing::TempDirTest;

// Expects `resolved` to be `expected`. Windows matches names without regard
// to case itself, so a name found there resolves as it was spelled: it must
// then reach the very file `expected` names.
void expectResolvedTo(const std::string& resolved, const std::string& expected,
                      const std::string& what) {
  FileInfo wanted;
  // The text itself must match off Windows, or when the expected file is absent as in the
  // missing-file cases; only there is no file to compare by identity.
  if (!testing::kOnWindows || !defaultEnv().fileInfo(expected, &wanted).ok()) {
    EXPECT_EQ(resolved, expected) << what;
    return;
  }
  FileInfo reached;
  // Without a readable resolved file there is no identity to compare, so the check stops here
  // instead of comparing against an empty FileInfo.
  ASSERT_TRUE(defaultEnv().fileInfo(resolved, &reached).ok()) << what << ": " << resolved;
  EXPECT_EQ(reached.identity, wanted.identity) << what << ": " << resolved;
}

// One scenario: files to create relative to the temporary folder, the system spelling passed in,
// and the path expected relative to that folder.
struct ResolveCase {
  const char* name;
  std::vector<std::string> filesOnDisk;
  std::string_view systemName;
  std::string expected;
};

TEST_F(BaseNamesTest, ResolvesWithoutRegardToCaseExactMatchFirst) {
  const ResolveCase cases[] = {
      {"exact spelling", {"Base/Words.Dat"}, kWordsDat, "Base/Words.Dat"},
      {"creation spelling reaches the same file",
       {"Base/Words.Dat"},
       kWordsDatAtCreate,
       "Base/Words.Dat"},
      {"folder and file in other case", {"base/WORDS.DAT"}, kWordsDat, "base/WORDS.DAT"},
      {"lower-case file", {"Base/w1.dat"}, kW1Dat, "Base/w1.dat"},
      {"exact match wins over another case",
       {"Base/Words.Dat", "Base/WORDS.DAT"},
       kWordsDat,
       "Base/Words.Dat"},
      {"several case matches: smallest in byte order",
       {"Base/WORDS.DAT", "Base/words.dat"},
       kWordsDatAtCreate,
       "Base/WORDS.DAT"},
      {"missing file keeps its spelling", {"Base/Other.Dat"}, kPauseDat, "Base/Pause.Dat"},
      {"missing folder keeps the spelling", {}, kXDat, "Base/X.Dat"},
      {"only the ASCII letters are folded", {"Base/POVTOR.DAT"}, kPovtorDat, "Base/POVTOR.DAT"},
  };
  for (const ResolveCase& c : cases) {
    // A file system that ignores case holds one file for two spellings.
    if (testing::kOnWindows && c.filesOnDisk.size() > 1) continue;
    // Both spellings are removed so that no file left by an earlier case can match this one.
    std::filesystem::remove_all(at("Base"));
    std::filesystem::remove_all(at("base"));
    for (const std::string& file : c.filesOnDisk) writeFile(file, "x");
    expectResolvedTo(resolveBaseName(defaultEnv(), pathText(dir_), c.systemName),
                     pathText(at(c.expected)), c.name);
  }
}

// The system name is split on forward slashes as well as backslashes, and an empty piece between
// two backslashes adds no folder level.
TEST_F(BaseNamesTest, ForwardSlashAndRepeatedSeparatorsAreSeparatorsToo) {
  writeFile("Base/W2.Dat", "x");
  expectResolvedTo(resolveBaseName(defaultEnv(), pathText(dir_), "base/w2.dat"),
                   pathText(at("Base/W2.Dat")), "forward slash");
  expectResolvedTo(resolveBaseName(defaultEnv(), pathText(dir_), "BASE\\\\W2.DAT"),
                   pathText(at("Base/W2.Dat")), "doubled backslash");
}

}  // namespace
}  // namespace sobesednik
