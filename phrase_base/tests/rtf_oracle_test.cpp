// AbiWord as the judge of our saved RTF: a Base file saved by saveBaseFile()
// and converted with "abiword --to=txt" holds the same lines in the same order.
// AbiWord writes the text as UTF-8 with an LF between paragraphs and none
// after the last; it leaves out empty paragraphs at the very start of the
// document, so no case here begins with an empty line (the LibreOffice check
// covers those).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base_file.h"
#include "base_names.h"
#include "cp1251.h"
#include "rtf_oracle.h"
#include "temp_dir.h"

namespace sobesednik {
namespace {

class RtfOracle : public testing::TempDirTest {};

TEST_F(RtfOracle, AbiWordReadsTheLinesWeSave) {
  const auto abiword = testing::findProgram("abiword");
  if (!abiword) GTEST_SKIP() << "abiword is not installed (apt-get install abiword)";

  const struct {
    const char* name;
    std::vector<std::string> lines;
  } cases[] = {
      {"Russian and tricky lines", testing::oracleLines()},
      {"one line", {testing::oracleLines().front()}},
      {"empty lines between and after", {"\xC0", "", "", "\xC1", ""}},
  };
  for (const auto& c : cases) {
    std::filesystem::create_directories(at("Base"));
    folder.saveLines(kWordsDat, c.lines);
    const std::string command = "cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                                "' LANG=C LC_ALL=C '" + abiword->string() +
                                "' --to=txt -o words.txt Base/Words.Dat >abiword.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << c.name << ": " << readFile("abiword.log");
    const std::optional<std::string> text = utf8ToCp1251(readFile("words.txt"));
    ASSERT_TRUE(text.has_value()) << c.name << ": AbiWord wrote no Windows-1251 text";
    EXPECT_EQ(testing::asUtf8(testing::splitAtLf(*text)), testing::asUtf8(c.lines)) << c.name;
  }
}

}  // namespace
}  // namespace sobesednik
