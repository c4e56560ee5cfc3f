// MemoryEnv against the system: the calls that move and remove folders
// answer alike on both.
#include "memory_env.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "env.h"

namespace sobesednik {
namespace {

struct Root {
  Env& env;
  std::string path;
  void folder(const std::string& relative) { ASSERT_EQ(env.mkdir(path + relative, 0755), 0); }
  void file(const std::string& relative) {
    const int fd = env.open(path + relative, O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    env.close(fd);
  }
  bool exists(const std::string& relative) {
    struct stat st {};
    return env.lstat(path + relative, &st) == 0;
  }
};

TEST(MemoryEnv, MovesAndRemovesFoldersAsTheSystemDoes) {
  struct Case {
    const char* name;
    std::function<void(Root&)> make;  // starts from /d holding a folder /d/a with a file f
    std::function<int(Root&)> call;
    int error;  // 0 for success
    const char* mustExist;
  } cases[] = {
      {"rmdir of an empty folder", [](Root& r) { r.folder("/e"); },
       [](Root& r) { return r.env.rmdir(r.path + "/e"); }, 0, "/a/f"},
      {"rmdir of a folder with a file", [](Root&) {},
       [](Root& r) { return r.env.rmdir(r.path + "/a"); }, ENOTEMPTY, "/a/f"},
      {"rmdir of a file", [](Root&) {}, [](Root& r) { return r.env.rmdir(r.path + "/a/f"); },
       ENOTDIR, "/a/f"},
      {"rmdir of nothing", [](Root&) {}, [](Root& r) { return r.env.rmdir(r.path + "/x"); }, ENOENT,
       "/a"},
      {"folder over an empty folder", [](Root& r) { r.folder("/e"); },
       [](Root& r) { return r.env.rename(r.path + "/a", r.path + "/e"); }, 0, "/e/f"},
      {"folder over a folder with a file",
       [](Root& r) {
         r.folder("/b");
         r.file("/b/g");
       },
       [](Root& r) { return r.env.rename(r.path + "/a", r.path + "/b"); }, ENOTEMPTY, "/b/g"},
      {"folder over a file", [](Root& r) { r.file("/g"); },
       [](Root& r) { return r.env.rename(r.path + "/a", r.path + "/g"); }, ENOTDIR, "/a/f"},
      {"file over a folder", [](Root& r) { r.folder("/e"); },
       [](Root& r) { return r.env.rename(r.path + "/a/f", r.path + "/e"); }, EISDIR, "/a/f"},
      {"folder into itself", [](Root&) {},
       [](Root& r) { return r.env.rename(r.path + "/a", r.path + "/a/b"); }, EINVAL, "/a/f"},
      {"file over a file", [](Root& r) { r.file("/g"); },
       [](Root& r) { return r.env.rename(r.path + "/a/f", r.path + "/g"); }, 0, "/g"},
  };
  for (const Case& c : cases) {
    std::string pattern = (std::filesystem::temp_directory_path() / "memory-env-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    MemoryEnv memory;
    memory.makeFolders("/d");
    for (Root root : {Root{defaultEnv(), pattern}, Root{memory, "/d"}}) {
      const std::string what = c.name + std::string(root.path == "/d" ? " in memory" : " on disk");
      root.folder("/a");
      root.file("/a/f");
      c.make(root);
      errno = 0;
      const int rc = c.call(root);
      EXPECT_EQ(rc, c.error == 0 ? 0 : -1) << what;
      if (c.error != 0) {
        EXPECT_EQ(errno, c.error) << what << ": " << std::strerror(errno);
      }
      EXPECT_TRUE(root.exists(c.mustExist)) << what;
    }
    std::filesystem::remove_all(pattern);
  }
}

}  // namespace
}  // namespace sobesednik
