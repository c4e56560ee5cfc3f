// Saves of a Base folder on a POSIX system: the permission bits of the file
// replaced, and a reader's descriptor of the old file
// (base_folder_windows_test.cpp holds the Windows counterparts).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base_folder.h"
#include "base_names.h"
#include "temp_dir.h"

namespace sobesednik {
namespace {

using BaseFolderTest = testing::TempDirTest;

const std::vector<std::string> kLines = {
    "\xCF\xF0\xE8\xE2\xE5\xF2^\xC7\xE4\xF0\xE0\xE2\xF1\xF2\xE2\xF3\xE9.;", "", "  {\\}  ", "last"};

TEST_F(BaseFolderTest, SaveKeepsPermissions) {
  writeFile("Base/Words.Dat", "old\r\n");
  ::chmod(at("Base/Words.Dat").c_str(), 0640);
  folder.saveLines(kWordsDat, kLines);
  struct stat st {};
  ASSERT_EQ(::stat(at("Base/Words.Dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(BaseFolderTest, ReaderOfTheOldFileSeesItWholeDuringASave) {
  const std::string old = "header\r\nOLD^line;\r\n";
  writeFile("Base/W2.Dat", old);
  int fd = ::open(at("Base/W2.Dat").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  folder.saveLines(kW2Dat, kLines);
  std::string seen(old.size() + 10, '\0');
  ssize_t got = ::pread(fd, seen.data(), seen.size(), 0);
  ::close(fd);
  ASSERT_GE(got, 0);
  seen.resize(static_cast<std::size_t>(got));
  EXPECT_EQ(seen, old);
  EXPECT_EQ(folder.loadLines(kW2Dat), kLines);
}

}  // namespace
}  // namespace sobesednik
