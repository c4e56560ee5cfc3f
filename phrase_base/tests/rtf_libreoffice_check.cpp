// LibreOffice as the judge of our saved RTF: a Base file saved by
// saveBaseFile() and converted to Windows-1251 text by LibreOffice holds the
// same lines in the same order. LibreOffice ends every paragraph with an LF.
// A conversion takes seconds, so this runs from
// scripts/check-rtf-with-libreoffice, not from CTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base_file.h"
#include "base_names.h"
#include "rtf_oracle.h"
#include "temp_dir.h"

namespace sobesednik {
namespace {

class RtfLibreOffice : public testing::TempDirTest {};

TEST_F(RtfLibreOffice, ReadsTheLinesWeSave) {
  const auto soffice = testing::findProgram("soffice");
  if (!soffice) GTEST_SKIP() << "soffice is not installed (libreoffice-writer-nogui)";

  const struct {
    std::string_view name;  // of the Base file and of LibreOffice's text
    std::vector<std::string> lines;
  } cases[] = {
      {"Words", testing::oracleLines()},
      {"W1", {"", "", "\xC0", "", "\xC1", ""}},
      {"W2",
       {"  \xE4\xE2\xE0", "x  y   z    .", "\xE0\xA0\xA0\xE1 \t  \t", "\xEA\xEE\xED\xE5\xF6  "}},
  };
  std::filesystem::create_directories(at("Base"));
  std::string files;
  for (const auto& c : cases) {
    folder.saveLines("Base\\" + std::string(c.name) + ".Dat", c.lines);
    files += " Base/" + std::string(c.name) + ".Dat";
  }
  // A profile of its own, so that a running office does not take the job.
  const std::string command = "cd '" + dir_.string() + "' && HOME='" + dir_.string() + "' '" +
                              soffice->string() + "' --headless '-env:UserInstallation=file://" +
                              dir_.string() +
                              "/profile' --convert-to 'txt:Text (encoded):MS_1251' --outdir out" +
                              files + " >soffice.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << readFile("soffice.log");
  for (const auto& c : cases) {
    const std::string out = "out/" + std::string(c.name) + ".txt";
    ASSERT_TRUE(std::filesystem::exists(at(out))) << c.name << ": " << readFile("soffice.log");
    std::string text = readFile(out);
    ASSERT_TRUE(text.ends_with('\n')) << c.name << ": every paragraph ends with LF";
    text.pop_back();
    EXPECT_EQ(testing::asUtf8(testing::splitAtLf(text)), testing::asUtf8(c.lines)) << c.name;
  }
}

}  // namespace
}  // namespace sobesednik
