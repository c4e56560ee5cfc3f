// Base files as real RTF writers save them load with the lines they hold. The
// fixtures come from scripts/make-rtf-fixtures; each NAME.rtf has NAME.txt
// beside it with its lines in Windows-1251, CR LF after each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base_file.h"
#include "base_names.h"
#include "rtf_oracle.h"
#include "rtf_reader.h"
#include "temp_dir.h"

namespace sobesednik {
namespace {

const std::filesystem::path kFixtures = SOBESEDNIK_RTF_FIXTURES;

struct Fixture {
  const char* name;  // also the file name without extension
  const char* style;
  bool sample;  // the sample text of scripts/make-rtf-fixtures
};

const Fixture kWriters[] = {
    {"libreoffice", "LibreOffice 7.4: \\uN\\'3f, \\fcharset0, no \\ansicpg", true},
    {"abiword-c", "AbiWord 3.0, C locale: \\ansicpg1252, \\uc0\\uN, 1252 \\'hh for «»", true},
    {"abiword-ru", "AbiWord 3.0, Russian locale: \\ansicpg1251, \\fcharset204, \\uc1\\uN\\'hh",
     true},
    {"richedit", "rich-edit control: \\ansicpg1251, \\fcharset204, \\'hh, \\tab", true},
    {"libreoffice-latin", "LibreOffice 7.4, characters Windows-1251 lacks: \\u233\\'e9", false},
};

class RtfInterop : public testing::TempDirTest {
 protected:
  // The bytes of the fixture file `name`, read where it lies (not below the
  // temporary folder: on Windows "/x" below "C:/t" is "C:/x").
  static std::string fixture(const std::string& name) {
    std::ifstream in(kFixtures / name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  std::string rtfOf(const Fixture& f) { return fixture(std::string(f.name) + ".rtf"); }

  std::vector<std::string> expectedLines(const Fixture& f) {
    const std::string text = fixture(std::string(f.name) + ".txt");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << f.name << ".txt must end with CR LF";
    return lines;
  }
};

TEST_F(RtfInterop, FixturesHoldTheSample) {
  for (const Fixture& f : kWriters) {
    if (!f.sample) continue;
    const std::vector<std::string> lines = testing::asUtf8(expectedLines(f));
    ASSERT_EQ(lines.size(), 9u) << f.name;
    EXPECT_EQ(lines[1], "Ёлка и ёжик — «ёлочка»!") << f.name;
    EXPECT_EQ(lines[2], "\tОтступ табуляцией") << f.name;
    EXPECT_EQ(lines[3], "") << f.name;
    EXPECT_EQ(lines[7], "Путь C:\\Base\\{x} — №5") << f.name;
    EXPECT_TRUE(isRtf(rtfOf(f))) << f.name;
  }
}

TEST_F(RtfInterop, DecodeGivesTheWrittenLines) {
  for (const Fixture& f : kWriters) {
    EXPECT_EQ(testing::asUtf8(decodeBaseFile(rtfOf(f))), testing::asUtf8(expectedLines(f)))
        << f.name << " (" << f.style << ")";
  }
}

TEST_F(RtfInterop, LoadGivesTheWrittenLines) {
  for (const Fixture& f : kWriters) {
    writeFile("Base/Words.Dat", rtfOf(f));
    EXPECT_EQ(testing::asUtf8(folder.loadLines(kWordsDat)), testing::asUtf8(expectedLines(f)))
        << f.name << " (" << f.style << ")";
  }
}

}  // namespace
}  // namespace sobesednik
