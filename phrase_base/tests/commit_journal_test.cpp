// The commit journal read at a lock: a journal of this program is completed
// inside its Base folder; anything else is set aside untouched, and no file
// outside the Base folder is ever read, renamed or removed.
#include "commit_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "base_file_error.h"
#include "base_folder.h"
#include "base_names.h"
#include "paths.h"
#include "platform.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using Lines = std::vector<std::string>;
using testing::TestBase;
using namespace std::string_literals;

// The head of a journal in the current form. kHeadOfPaths is the older head, whose entries are
// absolute paths. The entries in the cases follow as NUL-ended from/to pairs and close with an
// "end" line.
constexpr std::string_view kHead = "sobesednik commit 2\n";
constexpr std::string_view kHeadOfPaths = "sobesednik commit 1\n";

// Records every path that a call which changes the file system names.
class RecordingEnv : public EnvWrapper {
 public:
  using EnvWrapper::EnvWrapper;
  Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    note(path);
    return EnvWrapper::newWritableFile(path, file);
  }
  Status reopenTruncated(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    note(path);
    return EnvWrapper::reopenTruncated(path, file);
  }
  Status rename(const std::string& from, const std::string& to) override {
    note(from);
    note(to);
    return EnvWrapper::rename(from, to);
  }
  Status deleteFile(const std::string& path) override {
    note(path);
    return EnvWrapper::deleteFile(path);
  }
  Status makeFolder(const std::string& path, FolderAccess access) override {
    note(path);
    return EnvWrapper::makeFolder(path, access);
  }
  Status deleteFolder(const std::string& path) override {
    note(path);
    return EnvWrapper::deleteFolder(path);
  }
  // Every path given to a changing call, in call order, with both names of a rename. Tests clear
  // it before each lock and check it afterwards.
  Lines changed;

 private:
  void note(const std::string& path) { changed.push_back(path); }
};

// Every file below `root` with its bytes ("<folder>/" for a folder), but
// what lies in `skip`.
std::map<std::string, std::string> tree(const std::string& root, const std::string& skip) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(fsPath(root)); it != fs::end(it); ++it) {
    const std::string path = pathText(it->path());
    // Not descending into `skip` keeps the Base folder out, so the map holds only what lies beside
    // Base.
    if (path == skip) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_directory()) {
      // operator[] inserts an empty value, so a folder is recorded under its name with a trailing
      // slash.
      files[path + "/"];
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      files[path] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return files;
}

// A Base folder on disk with its six files, two new files of a commit cut
// off before its renames, and files beside it that no journal may touch.
class CommitJournalTest : public ::testing::Test {
 protected:
  // The base lives on a real disk because the tree snapshots and the link and pipe cases need real
  // files. env_ wraps the base's env so that every change made through the folder object is
  // recorded.
  CommitJournalTest() : base_(TestBase::Where::kDisk), env_(base_.env()) {
    base_.writeStarterBase();
    // These two names are the from-names the journals below pair with W1.Dat and W2.Dat.
    base_.writeRaw(".W1.Dat.7.0.tmp", "new w1");
    base_.writeRaw(".W2.Dat.7.1.tmp", "new w2");
    writeOutside("victim.txt", "victim");
    writeOutside("notes.txt", "notes");
    // The sub folder holds inner.txt, so the cases that step down through sub pass through a real
    // folder, and tree() sees one more file to protect.
    std::filesystem::create_directories(fsPath(base_.location() + "/sub"));
    writeOutside("sub/inner.txt", "inner");
  }

  void writeOutside(const std::string& file, const std::string& bytes) {
    std::ofstream(fsPath(base_.location() + "/" + file), std::ios::binary) << bytes;
  }
  std::string journal() const { return base_.path(".commit"); }
  std::string outside(const std::string& file) const { return base_.location() + "/" + file; }

  // Locks a new folder object over the base, as the next start does.
  void lockAgain() {
    // The folder object and its lock both end with this scope, so every call starts from a fresh
    // object. The journals set aside are taken while the lock is held.
    BaseFolder folder(base_.location(), env_);
    BaseFolder::Lock lock = folder.lock();
    foreign_ = folder.takeForeignJournals();
  }

  // Each recorded path must lie directly in the Base folder as folderOf reports it, or the case
  // fails with the path that was changed.
  void expectOnlyBaseChanged(const std::string& what) {
    for (const std::string& path : env_.changed)
      EXPECT_EQ(folderOf(path), base_.base()) << what << ": changed " << path;
  }

  TestBase base_;
  RecordingEnv env_;
  std::vector<CutOffCommit::Foreign> foreign_;
};

// Every journal here is malformed, names something outside Base, or pairs names that are not a new
// file with its own target. Each must be renamed to .commit.not-ours byte for byte and reported
// once. No file inside or outside Base may change.
TEST_F(CommitJournalTest, JournalsThatAreNotOursAreSetAsideAndNeverActedOn) {
  const std::string L = base_.location();
  const std::string B = base_.base();
  // The s literals keep the embedded NULs; a plain literal would turn into a string that ends at
  // its first NUL.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"absolute paths outside Base, as the older version wrote them",
       std::string(kHeadOfPaths) + L + "/victim.txt\0"s + L + "/moved.txt\0end\n"s},
      {"absolute paths in the current version",
       std::string(kHead) + L + "/victim.txt\0"s + L + "/moved.txt\0end\n"s},
      {"relative names of the current folder", std::string(kHead) + "notes.txt\0notes.bak\0end\n"s},
      {"a step up", std::string(kHead) + "../victim.txt\0../moved.txt\0end\n"s},
      {"steps down and up", std::string(kHead) + "sub/../../victim.txt\0sub/../moved.txt\0end\n"s},
      {"Base/../", std::string(kHead) + "Base/../victim.txt\0Base/../moved.txt\0end\n"s},
      {"backslashes", std::string(kHead) + "..\\victim.txt\0..\\moved.txt\0end\n"s},
      {"backslashes of the system's names",
       std::string(kHead) + "Base\\.W1.Dat.7.0.tmp\0Base\\W1.Dat\0end\n"s},
      {"a drive", std::string(kHead) + "C:.W1.Dat.7.0.tmp\0C:W1.Dat\0end\n"s},
      {"a stream of a file", std::string(kHead) + ".W1.Dat.7.0.tmp\0W1.Dat:x\0end\n"s},
      {"a Base file as the new file", std::string(kHead) + "W2.Dat\0W1.Dat\0end\n"s},
      {"a target that is no Base file",
       std::string(kHead) + ".notes.txt.7.0.tmp\0notes.txt\0end\n"s},
      {"the new file of another target", std::string(kHead) + ".W2.Dat.7.1.tmp\0W1.Dat\0end\n"s},
      {"two targets the same",
       std::string(kHead) + ".W1.Dat.7.0.tmp\0W1.Dat\0.w1.dat.7.1.tmp\0w1.dat\0end\n"s},
      {"a NUL inside a name", std::string(kHead) + ".W1.Dat.7\0.0.tmp\0W1.Dat\0end\n"s},
      {"an empty name", std::string(kHead) + "\0W1.Dat\0end\n"s},
      {"a name without its end", std::string(kHead) + ".W1.Dat.7.0.tmp\0W1.Datend\n"s},
      {"no renames", std::string(kHead) + "end\n"},
      {"no last line", std::string(kHead) + ".W1.Dat.7.0.tmp\0W1.Dat\0"s},
      {"another first line", "sobesednik commit 3\n.W1.Dat.7.0.tmp\0W1.Dat\0end\n"s},
      {"oversized", std::string(kHead) + ".W1.Dat.7.0.tmp\0W1.Dat\0"s + std::string(5000, 'x') +
                        "\0W2.Dat\0end\n"s},
      {"garbage", "\x89PNG\r\n\x1a\n garbage"},
      {"empty", ""},
      {"absolute paths of a copied base's original folder",
       std::string(kHeadOfPaths) + L + "/Other/.W1.Dat.7.0.tmp\0"s + L + "/Other/W1.Dat\0end\n"s},
      {"absolute paths that step out of Base",
       std::string(kHeadOfPaths) + B + "/../victim.txt\0"s + B + "/../W1.Dat\0end\n"s},
  };
  for (const auto& c : cases) {
    // The snapshots are taken after the previous case removed its set-aside journal, so every case
    // is judged against the same starting state.
    const std::map<std::string, std::string> beside = tree(L, B);
    const std::map<std::string, std::string> files = base_.rawFiles();
    const Lines entries = base_.entries();
    base_.writeRaw(".commit", c.text);
    env_.changed.clear();

    lockAgain();

    EXPECT_EQ(tree(L, B), beside) << c.what << ": a file outside Base changed";
    EXPECT_EQ(base_.rawFiles(), files) << c.what << ": a Base file changed";
    // The pending new file is still there, so no rename from the journal was carried out.
    EXPECT_EQ(base_.raw(".W1.Dat.7.0.tmp"), "new w1") << c.what;
    EXPECT_FALSE(base_.exists(".commit")) << c.what;
    EXPECT_EQ(base_.raw(".commit.not-ours"), c.text) << c.what << ": set aside as it was";
    expectOnlyBaseChanged(c.what);
    ASSERT_EQ(foreign_.size(), 1u) << c.what;
    EXPECT_EQ(foreign_[0].journal, journal()) << c.what;
    EXPECT_EQ(foreign_[0].asideAs, journal() + ".not-ours") << c.what;
    // Removing the set-aside journal lets the next case use the same name rather than a numbered
    // one, as in the folder case below.
    base_.remove(".commit.not-ours");
    // Matching entries show that nothing besides the set-aside journal was created or left behind.
    EXPECT_EQ(base_.entries(), entries) << c.what;
  }
}

// Both forms complete: bare names under the current head, and absolute paths inside Base under the
// older head. Each new file replaces its target, and the journal is removed.
TEST_F(CommitJournalTest, JournalOfThisProgramIsCompletedInItsOwnFolder) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"bare names",
       std::string(kHead) + ".W1.Dat.7.0.tmp\0W1.Dat\0.W2.Dat.7.1.tmp\0W2.Dat\0end\n"s},
      {"absolute paths in the journal's folder, as the older version wrote them",
       std::string(kHeadOfPaths) + base_.base() + "/.W1.Dat.7.0.tmp\0"s + base_.base() +
           "/W1.Dat\0"s + base_.base() + "/.W2.Dat.7.1.tmp\0"s + base_.base() + "/W2.Dat\0end\n"s},
  };
  for (const auto& c : cases) {
    // The new files are written again for each case because the previous completion renamed them
    // onto their targets.
    base_.writeRaw(".W1.Dat.7.0.tmp", "new w1");
    base_.writeRaw(".W2.Dat.7.1.tmp", "new w2");
    base_.writeRaw(".commit", c.text);
    env_.changed.clear();

    lockAgain();

    EXPECT_EQ(base_.raw("W1.Dat"), "new w1") << c.what;
    EXPECT_EQ(base_.raw("W2.Dat"), "new w2") << c.what;
    EXPECT_EQ(base_.entries(), testing::kBaseFiles) << c.what << ": no journal or new file left";
    EXPECT_TRUE(foreign_.empty()) << c.what;
    expectOnlyBaseChanged(c.what);
  }
}

// W1's rename was already made, since its new file is gone and W1.Dat holds the new bytes.
// Completion must pass over that pair rather than fail, and still rename W2.
TEST_F(CommitJournalTest, RenameMadeBeforeTheCutIsPassedOver) {
  base_.remove(".W1.Dat.7.0.tmp");
  base_.writeRaw("W1.Dat", "new w1");
  base_.writeRaw(".commit",
                 std::string(kHead) + ".W1.Dat.7.0.tmp\0W1.Dat\0.W2.Dat.7.1.tmp\0W2.Dat\0end\n"s);
  lockAgain();
  EXPECT_EQ(base_.raw("W1.Dat"), "new w1");
  EXPECT_EQ(base_.raw("W2.Dat"), "new w2");
  EXPECT_EQ(base_.entries(), testing::kBaseFiles);
}

// A target that cannot be replaced stops the completion with an error that
// names it and tells what to do; the journal stays, and once the cause is
// gone the next start completes the commit.
TEST_F(CommitJournalTest, CompletionThatFailsNamesTheFileAndIsTriedAgain) {
  // A non-empty folder where W2.Dat should be makes the second rename fail after the first has
  // been made.
  base_.remove("W2.Dat");
  std::filesystem::create_directories(fsPath(base_.path("W2.Dat") + "/inside"));
  const std::string text =
      std::string(kHead) + ".W1.Dat.7.0.tmp\0W1.Dat\0.W2.Dat.7.1.tmp\0W2.Dat\0end\n"s;
  base_.writeRaw(".commit", text);
  try {
    lockAgain();
    ADD_FAILURE() << "no error";
  } catch (const BaseFileError& error) {
    EXPECT_EQ(error.kind(), BaseFileError::Kind::kUnfinishedCommit);
    EXPECT_EQ(std::string(error.what()), "Failed to Save Stream");
    EXPECT_EQ(error.path(), base_.path("W2.Dat"));
    EXPECT_FALSE(error.cause().ok());
  }
  // The journal stays byte for byte so that the next lock can try again. W1.Dat already holding
  // the new bytes shows that the first pair was done before the failing second one.
  EXPECT_EQ(base_.raw(".commit"), text);
  EXPECT_EQ(base_.raw("W1.Dat"), "new w1");

  // With the folder gone, the retry passes over the W1 pair, which is already done, and completes
  // W2.
  std::filesystem::remove_all(fsPath(base_.path("W2.Dat")));
  lockAgain();
  EXPECT_EQ(base_.raw("W2.Dat"), "new w2");
  EXPECT_EQ(base_.entries(), testing::kBaseFiles);
}

// A folder where the journal should be is not read. Because .commit.not-ours is already taken, the
// folder is set aside as .not-ours.2.
TEST_F(CommitJournalTest, JournalThatIsAFolderIsSetAside) {
  std::filesystem::create_directories(fsPath(journal()));
  base_.writeRaw(".commit.not-ours", "an earlier one");
  lockAgain();
  EXPECT_FALSE(base_.exists(".commit"));
  EXPECT_EQ(base_.raw(".commit.not-ours"), "an earlier one") << "no journal set aside is replaced";
  EXPECT_TRUE(std::filesystem::is_directory(fsPath(journal() + ".not-ours.2")));
  ASSERT_EQ(foreign_.size(), 1u);
  EXPECT_EQ(foreign_[0].asideAs, journal() + ".not-ours.2");
}

// Writer and reader agree: the journal starts with the current head, holds no '/', and parses back
// to the same pairs in the same order.
TEST_F(CommitJournalTest, WriterNamesBareNamesThatTheReaderTakes) {
  const std::vector<CommitRename> renames = {{".W1.Dat.7.0.tmp", "W1.Dat"},
                                             {".Words.Dat.12.3.tmp", "Words.Dat"}};
  ASSERT_TRUE(writeCommitJournal(env_, base_.base(), renames).ok());
  const std::string text = base_.raw(".commit");
  EXPECT_TRUE(text.starts_with(kHead));
  EXPECT_EQ(text.find('/'), std::string::npos) << "no path in the journal";
  EXPECT_EQ(readCommitJournal(text, base_.base()), renames);
}

#ifndef _WIN32
// A link or a named pipe in a journal's place is never followed or opened
// for long; a link as a new file would make its target a Base file.
TEST_F(CommitJournalTest, LinksAndPipesAreNotOurs) {
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a journal that is a link",
       [&] {
         writeOutside("journal.txt", std::string(kHead) + ".W1.Dat.7.0.tmp\0W1.Dat\0end\n"s);
         // The link leads outside Base to a journal that is well formed, so only the kind of file
         // in the journal's place decides that it is set aside.
         ASSERT_EQ(::symlink(outside("journal.txt").c_str(), journal().c_str()), 0);
       }},
      {"a journal that is a named pipe", [&] { ASSERT_EQ(::mkfifo(journal().c_str(), 0600), 0); }},
      {"a new file that is a link",
       [&] {
         base_.remove(".W1.Dat.7.0.tmp");
         ASSERT_EQ(::symlink(outside("victim.txt").c_str(), base_.path(".W1.Dat.7.0.tmp").c_str()),
                   0);
         base_.writeRaw(".commit", std::string(kHead) + ".W1.Dat.7.0.tmp\0W1.Dat\0end\n"s);
       }},
  };
  for (const auto& c : cases) {
    const std::map<std::string, std::string> files = base_.rawFiles();
    c.make();
    env_.changed.clear();
    lockAgain();
    EXPECT_EQ(base_.rawFiles(), files) << c.what;
    EXPECT_FALSE(base_.exists(".commit")) << c.what;
    // EXPECT rather than ASSERT, so that the remaining cleanup still runs for this case.
    EXPECT_EQ(foreign_.size(), 1u) << c.what;
    expectOnlyBaseChanged(c.what);
    // std::filesystem::remove deletes the link or pipe itself, not what a link points to.
    std::filesystem::remove(fsPath(journal() + ".not-ours"));
  }
}
#endif

}  // namespace
}  // namespace sobesednik
