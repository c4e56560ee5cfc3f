// MemoryEnv against the system: the calls that move and remove folders
// answer alike on both, to the code and the system's text of a failure.
#include "memory_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "env.h"
#include "platform.h"
#include "temporary_folder.h"

namespace sobesednik {
namespace {

using Code = Status::Code;

// Pairs an Env with a base path, so the same setup and checks run unchanged against the disk and
// against a MemoryEnv.
struct Root {
  Env& env;
  std::string path;
  void folder(const std::string& relative) {
    ASSERT_TRUE(env.makeFolder(path + relative, Env::FolderAccess::kShared).ok()) << relative;
  }
  void file(const std::string& relative) {
    std::unique_ptr<WritableFile> file;
    ASSERT_TRUE(env.newWritableFile(path + relative, &file).ok()) << relative;
    ASSERT_TRUE(file->close().ok()) << relative;
  }
  // A path counts as existing when linkInfo on it succeeds.
  bool exists(const std::string& relative) {
    FileInfo info;
    return env.linkInfo(path + relative, &info).ok();
  }
};

// Each case starts from a folder /a holding a file f, adds more through make, runs one call, and
// then checks the status code and message. It also checks that mustExist is still present, which
// shows that a failed call left the tree as it was. A successful move leaves the moved content
// there instead.
TEST(MemoryEnv, MovesAndRemovesFoldersAsTheSystemDoes) {
  struct Case {
    const char* name;
    std::function<void(Root&)> make;  // starts from /d holding a folder /d/a with a file f
    std::function<Status(Root&)> call;
    Code code;
    const char* message;  // the system's text of a failure
    // In "folder over an empty folder", /a replaces /e, so /e/f must then exist.
    const char* mustExist;
  } cases[] = {
      {"rmdir of an empty folder", [](Root& r) { r.folder("/e"); },
       [](Root& r) { return r.env.deleteFolder(r.path + "/e"); }, Code::kOk, "", "/a/f"},
      {"rmdir of a folder with a file", [](Root&) {},
       [](Root& r) { return r.env.deleteFolder(r.path + "/a"); }, Code::kNotEmpty,
       "Directory not empty", "/a/f"},
      {"rmdir of a file", [](Root&) {}, [](Root& r) { return r.env.deleteFolder(r.path + "/a/f"); },
       Code::kNotAFolder, "Not a directory", "/a/f"},
      {"rmdir of nothing", [](Root&) {}, [](Root& r) { return r.env.deleteFolder(r.path + "/x"); },
       Code::kNotFound, "No such file or directory", "/a"},
      {"folder over an empty folder", [](Root& r) { r.folder("/e"); },
       [](Root& r) { return r.env.rename(r.path + "/a", r.path + "/e"); }, Code::kOk, "", "/e/f"},
      {"folder over a folder with a file",
       [](Root& r) {
         r.folder("/b");
         r.file("/b/g");
       },
       [](Root& r) { return r.env.rename(r.path + "/a", r.path + "/b"); }, Code::kNotEmpty,
       "Directory not empty", "/b/g"},
      {"folder over a file", [](Root& r) { r.file("/g"); },
       [](Root& r) { return r.env.rename(r.path + "/a", r.path + "/g"); }, Code::kNotAFolder,
       "Not a directory", "/a/f"},
      {"file over a folder", [](Root& r) { r.folder("/e"); },
       [](Root& r) { return r.env.rename(r.path + "/a/f", r.path + "/e"); }, Code::kNotAFile,
       "Is a directory", "/a/f"},
      {"folder into itself", [](Root&) {},
       [](Root& r) { return r.env.rename(r.path + "/a", r.path + "/a/b"); }, Code::kInvalidArgument,
       "Invalid argument", "/a/f"},
      {"file over a file", [](Root& r) { r.file("/g"); },
       [](Root& r) { return r.env.rename(r.path + "/a/f", r.path + "/g"); }, Code::kOk, "", "/g"},
  };
  for (const Case& c : cases) {
    // A fresh temporary folder and a fresh MemoryEnv for each case keep earlier cases from leaving
    // anything behind.
    const std::string pattern = testing::makeTemporaryFolder("memory-env");
    MemoryEnv memory;
    // In memory the base /d has to be made first; on disk the temporary folder already serves as
    // the base.
    memory.makeFolders("/d");
    for (Root root : {Root{defaultEnv(), pattern}, Root{memory, "/d"}}) {
      // Only the in-memory Root has the path "/d", which is how the two runs are told apart in
      // messages.
      const std::string what = c.name + std::string(root.path == "/d" ? " in memory" : " on disk");
      root.folder("/a");
      root.file("/a/f");
      c.make(root);
      const Status status = c.call(root);
      EXPECT_EQ(status.code(), c.code) << what << ": " << status.toString();
      // Windows has messages of its own, in the user's language.
      if (!testing::kOnWindows || root.path == "/d") {
        EXPECT_EQ(status.message(), c.message) << what;
      } else {
        // There the message is only required to be empty exactly when the call succeeded.
        EXPECT_EQ(status.message().empty(), c.code == Code::kOk) << what;
      }
      EXPECT_TRUE(root.exists(c.mustExist)) << what;
    }
    testing::removeTemporaryFolder(pattern);
  }
}

// Open files keep what they opened, new files never replace old ones, and a
// folder lock excludes every other lock object until it is destroyed.
TEST(MemoryEnv, FilesAndLocksBehaveAsOnDisk) {
  const std::string pattern = testing::makeTemporaryFolder("memory-env");
  MemoryEnv memory;
  memory.makeFolders("/d");
  for (Root root : {Root{defaultEnv(), pattern}, Root{memory, "/d"}}) {
    const std::string what = root.path == "/d" ? "in memory" : "on disk";
    Env& env = root.env;
    const std::string f = root.path + "/f";
    std::unique_ptr<WritableFile> out;
    ASSERT_TRUE(env.newWritableFile(f, &out).ok()) << what;
    ASSERT_TRUE(out->append("abc").ok()) << what;
    ASSERT_TRUE(out->close().ok()) << what;
    // A new writable file on an existing name must fail with kAlreadyExists.
    EXPECT_EQ(env.newWritableFile(f, &out).code(), Code::kAlreadyExists) << what;
    // Reopening a name that does not exist must fail with kNotFound.
    EXPECT_EQ(env.reopenTruncated(root.path + "/x", &out).code(), Code::kNotFound) << what;

    std::unique_ptr<ReadableFile> in;
    // The reader is opened before the delete, so it must still see the three bytes written.
    ASSERT_TRUE(env.newReadableFile(f, &in).ok()) << what;
    ASSERT_TRUE(env.deleteFile(f).ok()) << what;
    // Windows keeps the name of a removed file until its last handle closes.
    if (!testing::kOnWindows || root.path == "/d") {
      EXPECT_FALSE(root.exists("/f")) << what;
    }
    char buffer[8];
    std::size_t got = 0;
    ASSERT_TRUE(in->read(buffer, sizeof buffer, &got).ok()) << what;
    EXPECT_EQ(std::string(buffer, got), "abc") << what << ": a removed file stays readable";
    // Releasing the reader closes its file.
    in.reset();

    std::unique_ptr<FolderLock> first;
    std::unique_ptr<FolderLock> second;
    ASSERT_TRUE(env.lockFolder(root.path, Env::LockWait::kTry, &first).ok()) << what;
    // A second try-lock on a folder that is already locked must fail with kBusy and leave the
    // pointer null.
    EXPECT_EQ(env.lockFolder(root.path, Env::LockWait::kTry, &second).code(), Code::kBusy) << what;
    EXPECT_EQ(second, nullptr) << what;
    first.reset();
    // Once the first lock object is destroyed, the folder can be locked again.
    EXPECT_TRUE(env.lockFolder(root.path, Env::LockWait::kTry, &second).ok()) << what;
    second.reset();
  }
  // Every file object made in the loop has been destroyed by now, so the memory environment must
  // report no open file.
  EXPECT_EQ(memory.openFiles(), 0u);
  testing::removeTemporaryFolder(pattern);
}

}  // namespace
}  // namespace sobesednik
