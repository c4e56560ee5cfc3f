#include "test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base_file.h"
#include "cp1251.h"

namespace sobesednik::testing {

std::string cp(std::string_view utf8) {
  std::optional<std::string> bytes = utf8ToCp1251(utf8);
  if (!bytes) {
    ADD_FAILURE() << "not convertible to Windows-1251: " << utf8;
    return {};
  }
  return *bytes;
}

std::vector<std::string> cpLines(const std::vector<std::string>& utf8Lines) {
  std::vector<std::string> lines;
  for (const std::string& line : utf8Lines) lines.push_back(cp(line));
  return lines;
}

std::size_t ScriptedRandom::below(std::size_t n) {
  requests.push_back(n);
  if (draws_.empty()) {
    ADD_FAILURE() << "unscripted draw below " << n;
    return 0;
  }
  std::size_t draw = draws_.front();
  draws_.pop_front();
  if (n == 0) return 0;
  if (draw >= n) ADD_FAILURE() << "scripted draw " << draw << " is not below " << n;
  return draw % n;
}

void BaseFolderTest::SetUp() {
  previous_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
  std::filesystem::create_directory(folder_ / "Base");
  std::filesystem::current_path(folder_);
}

void BaseFolderTest::TearDown() {
  std::filesystem::current_path(previous_);
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void BaseFolderTest::writeBase(const std::string& file, const std::vector<std::string>& utf8Lines) {
  writeBaseBytes(file, cpLines(utf8Lines));
}

void BaseFolderTest::writeBaseBytes(const std::string& file,
                                    const std::vector<std::string>& lines) {
  std::ofstream out(folder_ / "Base" / file, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
  ASSERT_TRUE(out.good()) << file;
}

std::vector<std::string> BaseFolderTest::readBase(const std::string& file) const {
  return decodeBaseFile(rawBase(file));
}

std::string BaseFolderTest::rawBase(const std::string& file) const {
  std::ifstream in(folder_ / "Base" / file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void BaseFolderTest::removeBase(const std::string& file) {
  std::filesystem::remove(folder_ / "Base" / file);
}

void BaseFolderTest::makeReadOnly(const std::string& file) {
  ASSERT_EQ(::chmod((folder_ / "Base" / file).c_str(), 0444), 0) << file;
}

void BaseFolderTest::writeStarterBase() {
  writeBase("Words.Dat", {"Фразы"});
  writeBase("W1.Dat", {"Да."});
  writeBase("W2.Dat", {"Ну и?"});
  writeBase("Povtor.Dat", {"Ты повторяешься."});
  writeBase("X.Dat", {"Не груби."});
  writeBase("Pause.Dat", {"Скучно."});
}

}  // namespace sobesednik::testing
