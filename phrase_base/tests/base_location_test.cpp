/*
 * Tests of locateBase and locateGivenBase. Each parameterized test runs once on an in-memory
 * MemoryEnv tree and once on a temporary folder on disk; the Tree helper reads and writes both
 * through the same Env that the code under test gets. Most cases build a starter base under
 * share/Base, a current folder work and a home, call locateBase with inputsOf, then check the
 * BaseLocation fields and what the tree holds afterwards. EnvWrapper subclasses change one side of
 * the Env: FaultEnv fails one chosen call, KilledEnv stops all effects after a count of writes,
 * OthersRunEnv reports every other process as running, and RivalEnv lets a rival make the base
 * just before the rename.
 */
#include "base_location.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "env.h"
#include "memory_env.h"
#include "paths.h"
#include "platform.h"
#include "processes.h"
#include "temporary_folder.h"

namespace sobesednik {
namespace {

using Where = BaseLocation::Where;
using Kind = BaseLocationError::Kind;
using Code = Status::Code;

// A file tree in memory or in a new temporary folder on disk, read and
// written through the Env seam itself, so every case runs on both.
class Tree {
 public:
  // On disk the root is a new temporary folder; in memory it is "/tree" in a fresh MemoryEnv, made
  // first so that folder() can build relative paths beneath it.
  explicit Tree(bool onDisk) : onDisk_(onDisk) {
    if (onDisk) {
      root_ = testing::makeTemporaryFolder("base-location");
    } else {
      memory_ = std::make_unique<MemoryEnv>();
      root_ = "/tree";
      memory_->makeFolders(root_);
    }
  }
  // Only the disk tree needs removing; the memory tree goes away with memory_.
  ~Tree() {
    if (!onDisk_) return;
    testing::removeTemporaryFolder(root_);
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  // Every helper goes through this Env, so in each test the tree is built and checked through the
  // same Env that locateBase gets.
  Env& env() { return onDisk_ ? defaultEnv() : *memory_; }
  const char* name() const { return onDisk_ ? "disk" : "memory"; }
  bool onDisk() const { return onDisk_; }

  // at("") is the root itself, which the "@" expansions in the tests rely on; at("work") gives
  // root + "/work".
  std::string at(const std::string& relative) const {
    return relative.empty() ? root_ : root_ + "/" + relative;
  }
  // Makes each step of the path in turn: "a/b" makes root/a, then root/a/b. A step that already
  // exists (kAlreadyExists) is accepted, so repeated calls are harmless; any other failure fails
  // the test, and the ASSERT returns only from this helper.
  void folder(const std::string& relative) {
    std::string path = root_;
    std::size_t start = 0;
    // start jumps past each slash, so a final slash ends the loop without adding an empty step.
    while (start < relative.size()) {
      std::size_t end = relative.find('/', start);
      if (end == std::string::npos) end = relative.size();
      path += "/" + relative.substr(start, end - start);
      start = end + 1;
      const Status made = env().makeFolder(path, Env::FolderAccess::kShared);
      if (!made.ok()) {
        ASSERT_EQ(made.code(), Code::kAlreadyExists) << made.toString();
      }
    }
  }
  // Creates or replaces the file `relative`.
  void file(const std::string& relative, const std::string& bytes) {
    std::unique_ptr<WritableFile> out;
    Status status = env().newWritableFile(at(relative), &out);
    // An existing file makes newWritableFile answer kAlreadyExists, so the file is reopened
    // truncated instead; this is how tests overwrite a starter file or a base file.
    if (status.code() == Code::kAlreadyExists) status = env().reopenTruncated(at(relative), &out);
    ASSERT_TRUE(status.ok()) << status.toString();
    ASSERT_TRUE(out->append(bytes).ok()) << at(relative);
    ASSERT_TRUE(out->close().ok()) << at(relative);
  }
  std::string read(const std::string& relative) {
    std::unique_ptr<ReadableFile> in;
    // An unopenable file reads as "<missing>", a text no test writes, so a comparison against real
    // contents fails visibly.
    if (!env().newReadableFile(at(relative), &in).ok()) return "<missing>";
    std::string bytes;
    char buffer[4096];
    std::size_t got = 0;
    while (in->read(buffer, sizeof buffer, &got).ok() && got > 0) bytes.append(buffer, got);
    return bytes;
  }
  bool exists(const std::string& relative) {
    FileInfo info;
    return env().linkInfo(at(relative), &info).ok();
  }
  // The permission bits, as chmod takes them.
  unsigned mode(const std::string& relative) {
    FileInfo info;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits; a path whose info
    // cannot be read gives 0.
    return env().fileInfo(at(relative), &info).ok() ? info.access.permissions & 07777 : 0;
  }
  // Names in the folder `relative`, sorted.
  std::vector<std::string> entries(const std::string& relative) {
    std::vector<std::string> names;
    (void)env().listFolder(at(relative), &names);
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  bool onDisk_;
  std::unique_ptr<MemoryEnv> memory_;
  std::string root_;
};

// Listed in byte order ("Pa" before "Po", "W1" before "W2" before "Wo"), the same order entries()
// returns, so expectCopyOfStarter can compare the lists directly.
const std::vector<std::string> kStarterFiles = {"Pause.Dat", "Povtor.Dat", "W1.Dat",
                                                "W2.Dat",    "Words.Dat",  "X.Dat"};

// A starter base of six files, each large enough to be copied in several
// reads and writes, and what a copy leaves out: a hidden file, a folder and
// a user's name (a new base must not greet its user by someone else's name;
// the name file matched in any letter case).
void writeStarter(Tree& tree, const std::string& relative = "share/Base") {
  tree.folder(relative);
  for (const std::string& name : kStarterFiles)
    tree.file(relative + "/" + name, name + ":" + std::string(100'000, name[0]) + "\r\n");
  // The hidden file, name.dat and Sub must not reach a copy; expectCopyOfStarter fails on any of
  // them because it compares the exact list of names.
  tree.file(relative + "/.gitattributes", "*.Dat -text\n");
  tree.file(relative + "/name.dat", "Kolya\r\n");
  tree.folder(relative + "/Sub");
}

BaseLocationInputs inputsOf(Tree& tree) {
  // Current folder work, home folder home and starter base share/Base, with the other two inputs
  // empty; with these inputs the cases expect the per-user base at
  // home/.local/share/sobesednik/Base.
  return {tree.at("work"), "", tree.at("home"), tree.at("share/Base"), ""};
}

// Expects the per-user base below `home` to hold exactly the starter's files.
void expectCopyOfStarter(Tree& tree, const std::string& base, const std::string& what) {
  // Exact names, so an extra entry such as name.dat or a leftover copy fails; contents are
  // compared byte for byte with the starter files.
  EXPECT_EQ(tree.entries(base), kStarterFiles) << what;
  for (const std::string& name : kStarterFiles)
    EXPECT_EQ(tree.read(base + "/" + name), tree.read("share/Base/" + name))
        << what << ": " << name;
}

// Names in `folder` that a copy in the making leaves.
std::vector<std::string> copiesIn(Tree& tree, const std::string& folder) {
  // A copy in the making is any entry starting ".Base.", such as ".Base.1.new" in the test of a
  // killed program.
  std::vector<std::string> copies;
  for (const std::string& name : tree.entries(folder))
    if (name.starts_with(".Base.")) copies.push_back(name);
  return copies;
}

// The parameter false runs on memory and true on disk; the name printer turns them into the Memory
// and Disk suffixes.
class BaseLocationTest : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(MemoryAndDisk, BaseLocationTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Disk" : "Memory";
                         });

// Step 1: a folder named Base in any letter case, whatever it holds; anything
// else sends the program to the per-user base.
TEST_P(BaseLocationTest, CurrentFolderWithBase) {
  struct Case {
    const char* name;
    std::function<void(Tree&)> make;
    Where where;
    std::string base;  // relative to the tree
  } cases[] = {
      {"Base", [](Tree& t) { t.folder("work/Base"); }, Where::kCurrentFolder, "work/Base"},
      {"base", [](Tree& t) { t.folder("work/base"); }, Where::kCurrentFolder, "work/base"},
      {"BASE", [](Tree& t) { t.folder("work/BASE"); }, Where::kCurrentFolder, "work/BASE"},
      {"bAsE holding a file",
       [](Tree& t) {
         t.folder("work/bAsE");
         t.file("work/bAsE/Words.Dat", "x");
       },
       Where::kCurrentFolder, "work/bAsE"},
      {"no Base", [](Tree& t) { t.folder("work"); }, Where::kPerUser,
       "home/.local/share/sobesednik/Base"},
      {"Base is a file", [](Tree& t) { t.file("work/Base", "Words.Dat"); }, Where::kPerUser,
       "home/.local/share/sobesednik/Base"},
      {"a folder Bases", [](Tree& t) { t.folder("work/Bases"); }, Where::kPerUser,
       "home/.local/share/sobesednik/Base"},
      {"Base below another folder", [](Tree& t) { t.folder("work/data/Base"); }, Where::kPerUser,
       "home/.local/share/sobesednik/Base"},
  };
  // A fresh tree for every case, so a base made by one case cannot answer the next.
  for (const Case& c : cases) {
    Tree tree(GetParam());
    writeStarter(tree);
    tree.folder("work");
    tree.folder("home");
    c.make(tree);
    const BaseLocation where = locateBase(inputsOf(tree), tree.env());
    const std::string what = std::string(tree.name()) + ": " + c.name;
    EXPECT_EQ(where.where, c.where) << what;
    EXPECT_EQ(where.base, tree.at(c.base)) << what;
    EXPECT_FALSE(where.error.has_value()) << what;
    // A Base found in work makes work the location and leaves home untouched; in every other case
    // the per-user base is made as a full copy of the starter.
    if (c.where == Where::kCurrentFolder) {
      EXPECT_EQ(where.location, tree.at("work")) << what;
      EXPECT_FALSE(where.made) << what;
      EXPECT_EQ(tree.entries("home"), std::vector<std::string>{}) << what << ": nothing is made";
    } else {
      EXPECT_TRUE(where.made) << what;
      expectCopyOfStarter(tree, c.base, what);
    }
  }
}

TEST(BaseLocation, CurrentFolderWithALinkNamedBase) {
  if (testing::kOnWindows) GTEST_SKIP() << "symbolic links need a privilege on Windows";
  Tree tree(true);
  tree.folder("work");
  tree.folder("elsewhere/Base");
  // work/Base is a link to elsewhere/Base, and the case expects the link to count as the current
  // folder's Base.
  std::filesystem::create_directory_symlink(fsPath(tree.at("elsewhere/Base")),
                                            fsPath(tree.at("work/Base")));
  const BaseLocation where = locateBase(inputsOf(tree), tree.env());
  EXPECT_EQ(where.where, Where::kCurrentFolder);
  EXPECT_EQ(where.location, tree.at("work"));
}

TEST(BaseLocation, UnknownCurrentFolderGoesToThePerUserBase) {
  Tree tree(false);
  writeStarter(tree);
  // Both an empty and a relative current folder must lead to the per-user base even though
  // work/Base exists; folder() is repeated each round, which is harmless.
  for (const std::string current : {"", "work"}) {
    tree.folder("work/Base");
    BaseLocationInputs inputs = inputsOf(tree);
    inputs.currentFolder = current;
    const BaseLocation where = locateBase(inputs, tree.env());
    EXPECT_EQ(where.where, Where::kPerUser) << "«" << current << "»";
  }
}

// Step 2: where the per-user base is, from XDG_DATA_HOME and HOME.
TEST_P(BaseLocationTest, PerUserFolderFromTheEnvironment) {
  struct Case {
    const char* name;
    std::string xdgDataHome;  // "@" stands for the tree's root
    std::string home;
    std::string location;  // relative to the tree; "" for the error
  } cases[] = {
      {"XDG_DATA_HOME set", "@/data", "@/home", "data/sobesednik"},
      {"XDG_DATA_HOME with a final slash", "@/data/", "@/home", "data/sobesednik"},
      {"XDG_DATA_HOME with dots", "@/home/../data/.", "@/home", "data/sobesednik"},
      {"XDG_DATA_HOME unset", "", "@/home", "home/.local/share/sobesednik"},
      {"XDG_DATA_HOME relative", "data", "@/home", "home/.local/share/sobesednik"},
      {"HOME with a final slash", "", "@/home/", "home/.local/share/sobesednik"},
      {"XDG_DATA_HOME set, HOME unset", "@/data", "", "data/sobesednik"},
      {"both unset", "", "", ""},
      {"HOME relative", "", "home", ""},
  };
  for (const Case& c : cases) {
    Tree tree(GetParam());
    writeStarter(tree);
    tree.folder("work");
    // A leading "@" becomes the tree's root, so "@/data" becomes root + "/data"; values without it
    // stay relative, as in the "data" and "home" cases.
    auto expand = [&](std::string value) {
      if (value.starts_with('@')) value = tree.at("") + value.substr(1);
      return value;
    };
    BaseLocationInputs inputs = inputsOf(tree);
    inputs.xdgDataHome = expand(c.xdgDataHome);
    inputs.home = expand(c.home);
    const BaseLocation where = locateBase(inputs, tree.env());
    const std::string what = std::string(tree.name()) + ": " + c.name;
    EXPECT_EQ(where.where, Where::kPerUser) << what;
    // An empty expected location means no data folder can be derived (both unset, or only a
    // relative HOME): the error is kNoDataFolder, location falls back to work, and nothing is
    // made.
    if (c.location.empty()) {
      ASSERT_TRUE(where.error.has_value()) << what;
      EXPECT_EQ(where.error->kind, Kind::kNoDataFolder) << what;
      EXPECT_EQ(where.location, tree.at("work")) << what << ": the loads fail there";
      EXPECT_FALSE(where.made) << what;
      continue;
    }
    EXPECT_FALSE(where.error.has_value()) << what;
    EXPECT_EQ(where.location, tree.at(c.location)) << what;
    EXPECT_EQ(where.base, tree.at(c.location) + "/Base") << what;
    EXPECT_TRUE(where.made) << what;
    expectCopyOfStarter(tree, c.location + "/Base", what);
  }
}

// An existing per-user base is used as it stands: nothing is added to it,
// whatever it lacks.
TEST_P(BaseLocationTest, ExistingPerUserBaseIsUsedAsItIs) {
  // Both spellings must be taken as the existing base; afterwards it still holds only W1.Dat with
  // its own text, so nothing from the starter was added.
  for (const std::string spelling : {"Base", "base"}) {
    Tree tree(GetParam());
    writeStarter(tree);
    tree.folder("work");
    const std::string base = "home/.local/share/sobesednik/" + spelling;
    tree.folder(base);
    tree.file(base + "/W1.Dat", "learned\r\n");
    const BaseLocation where = locateBase(inputsOf(tree), tree.env());
    const std::string what = std::string(tree.name()) + ": " + spelling;
    EXPECT_EQ(where.where, Where::kPerUser) << what;
    EXPECT_EQ(where.base, tree.at(base)) << what;
    EXPECT_FALSE(where.made) << what;
    EXPECT_FALSE(where.error.has_value()) << what;
    EXPECT_EQ(tree.entries(base), std::vector<std::string>{"W1.Dat"}) << what;
    EXPECT_EQ(tree.read(base + "/W1.Dat"), "learned\r\n") << what;
  }
}

TEST_P(BaseLocationTest, PerUserBaseThatIsNoFolder) {
  Tree tree(GetParam());
  writeStarter(tree);
  tree.folder("home/.local/share/sobesednik");
  // An empty file sits where the per-user Base folder belongs: the case expects kNotAFolder naming
  // that path, with the file left as it was.
  tree.file("home/.local/share/sobesednik/Base", "");
  const BaseLocation where = locateBase(inputsOf(tree), tree.env());
  ASSERT_TRUE(where.error.has_value());
  EXPECT_EQ(where.error->kind, Kind::kNotAFolder);
  EXPECT_EQ(where.error->path, tree.at("home/.local/share/sobesednik/Base"));
  EXPECT_EQ(tree.read("home/.local/share/sobesednik/Base"), "");
}

TEST_P(BaseLocationTest, FileWhereTheDataFolderShouldBe) {
  Tree tree(GetParam());
  writeStarter(tree);
  tree.folder("home/.local");
  // A file at home/.local/share blocks the making of the folders below it, so the error is
  // kCannotMake with a kNotAFolder cause.
  tree.file("home/.local/share", "");
  const BaseLocation where = locateBase(inputsOf(tree), tree.env());
  ASSERT_TRUE(where.error.has_value());
  EXPECT_EQ(where.error->kind, Kind::kCannotMake);
  EXPECT_EQ(where.error->cause.code(), Code::kNotAFolder) << where.error->cause.toString();
  EXPECT_EQ(tree.read("home/.local/share"), "");
}

// The first start makes the per-user base: the starter's regular files,
// hidden ones left out, in folders that only the user may enter; the next
// start uses it.
TEST_P(BaseLocationTest, MakesThePerUserBaseFromTheStarterBase) {
  Tree tree(GetParam());
  writeStarter(tree);
  tree.folder("work");
  tree.folder("home");
  const BaseLocation first = locateBase(inputsOf(tree), tree.env());
  ASSERT_FALSE(first.error.has_value());
  EXPECT_TRUE(first.made);
  EXPECT_EQ(first.starterBase, tree.at("share/Base"));
  EXPECT_EQ(first.location, tree.at("home/.local/share/sobesednik"));
  expectCopyOfStarter(tree, "home/.local/share/sobesednik/Base", tree.name());
  EXPECT_EQ(tree.entries("home/.local/share/sobesednik"), std::vector<std::string>{"Base"});
  // Only the disk run on Windows skips the mode check; the memory run checks 0700 on every
  // platform.
  if (!testing::kOnWindows || !tree.onDisk()) {  // Windows: the access of the user's profile
    EXPECT_EQ(tree.mode("home/.local"), 0700u);
    EXPECT_EQ(tree.mode("home/.local/share/sobesednik"), 0700u);
  }
  EXPECT_EQ(tree.entries("work"), std::vector<std::string>{}) << "the current folder stays empty";

  // Changing W1.Dat in the made base and starting again shows the second start neither makes nor
  // recopies anything.
  tree.file("home/.local/share/sobesednik/Base/W1.Dat", "learned\r\n");
  const BaseLocation second = locateBase(inputsOf(tree), tree.env());
  EXPECT_FALSE(second.made);
  EXPECT_EQ(second.base, first.base);
  EXPECT_EQ(tree.read("home/.local/share/sobesednik/Base/W1.Dat"), "learned\r\n");
}

TEST_P(BaseLocationTest, StarterBaseMissing) {
  struct Case {
    const char* name;
    std::function<void(Tree&)> make;
  } cases[] = {
      {"no starter base", [](Tree& t) { t.folder("share"); }},
      {"the starter base is a file",
       [](Tree& t) {
         t.folder("share");
         t.file("share/Base", "");
       }},
  };
  for (const Case& c : cases) {
    Tree tree(GetParam());
    tree.folder("work");
    tree.folder("home");
    c.make(tree);
    // With no usable starter base, the per-user base is still reported at its place, but the case
    // expects kNoStarterBase with the starter's path and nothing made under home.
    const BaseLocation where = locateBase(inputsOf(tree), tree.env());
    const std::string what = std::string(tree.name()) + ": " + c.name;
    ASSERT_TRUE(where.error.has_value()) << what;
    EXPECT_EQ(where.error->kind, Kind::kNoStarterBase) << what;
    EXPECT_EQ(where.error->path, tree.at("share/Base")) << what;
    EXPECT_FALSE(where.made) << what;
    EXPECT_EQ(where.base, tree.at("home/.local/share/sobesednik/Base")) << what;
    EXPECT_EQ(tree.entries("home"), std::vector<std::string>{}) << what << ": nothing is made";
  }
}

// An Env that fails one chosen call, the n-th of its kind, with `code` and
// `message`.
class FaultEnv : public EnvWrapper {
 public:
  enum class Call { kMkdir, kOpenForWriting, kWrite, kFsync, kClose, kRename };

  FaultEnv(Env& target, Call call, int nth, Code code, std::string message)
      : EnvWrapper(target), call_(call), nth_(nth), code_(code), message_(std::move(message)) {}

  Status makeFolder(const std::string& path, FolderAccess access) override {
    return hit(Call::kMkdir) ? injected(path) : EnvWrapper::makeFolder(path, access);
  }
  Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    if (hit(Call::kOpenForWriting)) return injected(path);
    Status status = EnvWrapper::newWritableFile(path, file);
    // Every opened file is wrapped in Faulty, so appends, syncs and closes count toward the chosen
    // fault as well.
    if (status.ok()) *file = std::make_unique<Faulty>(*this, std::move(*file));
    return status;
  }
  Status rename(const std::string& from, const std::string& to) override {
    return hit(Call::kRename) ? injected(from) : EnvWrapper::rename(from, to);
  }

 private:
  class Faulty : public WritableFileWrapper {
   public:
    Faulty(FaultEnv& env, std::unique_ptr<WritableFile> file)
        : WritableFileWrapper(std::move(file)), env_(env) {}
    Status append(std::string_view data) override {
      return env_.hit(Call::kWrite) ? env_.injected("") : WritableFileWrapper::append(data);
    }
    Status sync() override {
      return env_.hit(Call::kFsync) ? env_.injected("") : WritableFileWrapper::sync();
    }
    Status close() override {
      // The real close runs before the status may be replaced, so the file is closed even when a
      // fault is injected.
      Status status = WritableFileWrapper::close();
      return env_.hit(Call::kClose) ? env_.injected("") : status;
    }

   private:
    FaultEnv& env_;
  };

  // Counts only calls of the chosen kind and is true once, when the count reaches nth; with kWrite
  // and 6 the sixth append of any file fails, and later calls pass through because count_ keeps
  // rising past nth.
  bool hit(Call call) { return call == call_ && ++count_ == nth_; }
  // Carries the case's code and message; file calls pass an empty path.
  Status injected(const std::string& path) const { return Status::failure(code_, path, message_); }

  Call call_;
  int nth_;
  Code code_;
  std::string message_;
  int count_ = 0;
};

// A copy that fails anywhere on its way leaves no Base and no copy behind;
// the next start makes the base whole.
TEST_P(BaseLocationTest, FailedCopyIsNeverTakenForABase) {
  using Call = FaultEnv::Call;
  struct Case {
    const char* name;
    Call call;
    int nth;
    Code code;
    const char* message;
  } cases[] = {
      {"the data folder cannot be made", Call::kMkdir, 1, Code::kPermissionDenied,
       "Permission denied"},
      {"the copy's folder cannot be made", Call::kMkdir, 4, Code::kNoSpace,
       "No space left on device"},
      {"the first file cannot be created", Call::kOpenForWriting, 1, Code::kNoSpace,
       "No space left on device"},
      {"the fourth file cannot be created", Call::kOpenForWriting, 4, Code::kNoSpace,
       "Disk quota exceeded"},
      {"the disk fills up in the first file", Call::kWrite, 1, Code::kNoSpace,
       "No space left on device"},
      {"the disk fills up in the third file", Call::kWrite, 6, Code::kNoSpace,
       "No space left on device"},
      {"a file cannot be flushed", Call::kFsync, 2, Code::kIoError, "Input/output error"},
      {"a file cannot be closed", Call::kClose, 5, Code::kIoError, "Input/output error"},
      {"the rename fails", Call::kRename, 1, Code::kIoError, "Invalid cross-device link"},
  };
  // After each fault, a plain locateBase on the same tree must make the base whole, so the failed
  // attempt leaves nothing in the way.
  for (const Case& c : cases) {
    Tree tree(GetParam());
    writeStarter(tree);
    tree.folder("work");
    tree.folder("home");
    FaultEnv faulty(tree.env(), c.call, c.nth, c.code, c.message);
    const BaseLocation where = locateBase(inputsOf(tree), faulty);
    const std::string what = std::string(tree.name()) + ": " + c.name;
    ASSERT_TRUE(where.error.has_value()) << what;
    EXPECT_EQ(where.error->kind, Kind::kCannotMake) << what;
    EXPECT_EQ(where.error->cause.code(), c.code) << what;
    EXPECT_EQ(where.error->cause.message(), c.message) << what;
    EXPECT_EQ(where.error->path, tree.at("home/.local/share/sobesednik/Base")) << what;
    EXPECT_FALSE(where.made) << what;
    EXPECT_FALSE(tree.exists("home/.local/share/sobesednik/Base")) << what;
    // When the first mkdir fails the data folder may not exist, so leftover copies are checked
    // only when it does.
    if (tree.exists("home/.local/share/sobesednik")) {
      EXPECT_EQ(copiesIn(tree, "home/.local/share/sobesednik"), std::vector<std::string>{}) << what;
    }

    const BaseLocation again = locateBase(inputsOf(tree), tree.env());
    EXPECT_TRUE(again.made) << what;
    expectCopyOfStarter(tree, "home/.local/share/sobesednik/Base", what + ", made again");
  }
}

// A program killed while it copies: from the moment of the kill no call of
// it has any effect, so its half copy stays where it was. The copy lies
// hidden beside the base, never at its place, and the next start removes it.
class KilledEnv : public EnvWrapper {
 public:
  // Allows writesBeforeKill appends; the next one drives writesLeft_ below zero, and from then on
  // every wrapped call fails with dead().
  KilledEnv(Env& target, ProcessId pid, int writesBeforeKill)
      : EnvWrapper(target), pid_(pid), writesLeft_(writesBeforeKill) {}

  // The copy's name carries this id; on disk the tests pass the id of an ended process, so the
  // next start may take the copy as abandoned.
  ProcessId processId() override { return pid_; }
  Status newReadableFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    return killed() ? dead() : EnvWrapper::newReadableFile(path, file);
  }
  Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    if (killed()) return dead();
    Status status = EnvWrapper::newWritableFile(path, file);
    if (status.ok()) *file = std::make_unique<Dying>(*this, std::move(*file));
    return status;
  }
  Status deleteFile(const std::string& path) override {
    return killed() ? dead() : EnvWrapper::deleteFile(path);
  }
  Status deleteFolder(const std::string& path) override {
    return killed() ? dead() : EnvWrapper::deleteFolder(path);
  }
  Status syncFolder(const std::string& path) override {
    return killed() ? dead() : EnvWrapper::syncFolder(path);
  }
  Status rename(const std::string& from, const std::string& to) override {
    return killed() ? dead() : EnvWrapper::rename(from, to);
  }

 private:
  // Each write spends one of the writes left; the one past the last is cut off by the kill.
  class Dying : public WritableFileWrapper {
   public:
    Dying(KilledEnv& env, std::unique_ptr<WritableFile> file)
        : WritableFileWrapper(std::move(file)), env_(env) {}
    Status append(std::string_view data) override {
      // Post-decrement: with writes = 1 the first append sees 1 and passes, leaving 0; the second
      // sees 0, fails, and leaves -1, which is killed().
      if (env_.writesLeft_-- <= 0) return dead();
      return WritableFileWrapper::append(data);
    }

   private:
    KilledEnv& env_;
  };

  // Calls made before the cut-off append pass through, so with writes = 0 the copy is still
  // started and its folder made.
  bool killed() const { return writesLeft_ < 0; }
  static Status dead() { return Status::failure(Code::kIoError, "", "Input/output error"); }

  ProcessId pid_;
  int writesLeft_;
};

TEST_P(BaseLocationTest, CopyOfAKilledProgramIsRemovedByTheNextStart) {
  for (int writes : {0, 1, 5, 11}) {
    Tree tree(GetParam());
    writeStarter(tree);
    tree.folder("work");
    tree.folder("home");
    // MemoryEnv counts every process but its own as ended.
    const ProcessId killed = tree.onDisk() ? testing::endedProcessId() : 1;
    // After the kill, the data folder must hold nothing but this copy, named ".Base.<pid>.new".
    const std::string copy = ".Base." + std::to_string(killed) + ".new";
    const std::string what =
        std::string(tree.name()) + ", killed after " + std::to_string(writes) + " writes";
    KilledEnv dying(tree.env(), killed, writes);
    EXPECT_TRUE(locateBase(inputsOf(tree), dying).error.has_value()) << what;
    EXPECT_EQ(tree.entries("home/.local/share/sobesednik"), std::vector<std::string>{copy}) << what;

    // The next start, with the plain Env, must remove the copy and make Base in its stead.
    const BaseLocation next = locateBase(inputsOf(tree), tree.env());
    EXPECT_TRUE(next.made) << what;
    EXPECT_EQ(tree.entries("home/.local/share/sobesednik"), std::vector<std::string>{"Base"})
        << what;
    expectCopyOfStarter(tree, "home/.local/share/sobesednik/Base", what);
  }
}

// The copy of a program that is still copying is left alone.
class OthersRunEnv : public EnvWrapper {
 public:
  using EnvWrapper::EnvWrapper;
  // Every owner of a leftover copy counts as running, whatever its id.
  bool processEnded(ProcessId) override { return false; }
};

TEST_P(BaseLocationTest, CopyOfARunningProgramIsLeftAlone) {
  Tree tree(GetParam());
  writeStarter(tree);
  tree.folder("work");
  // The expected list puts the copy first because '.' sorts before 'B'; it must survive beside the
  // newly made Base.
  const std::string other = ".Base.999999999.new";
  tree.folder("home/.local/share/sobesednik/" + other);
  tree.file("home/.local/share/sobesednik/" + other + "/W1.Dat", "half");
  OthersRunEnv env(tree.env());
  const BaseLocation where = locateBase(inputsOf(tree), env);
  EXPECT_TRUE(where.made);
  EXPECT_EQ(tree.entries("home/.local/share/sobesednik"),
            (std::vector<std::string>{other, "Base"}));
}

// Two programs at their first start at once: the one that renames second
// finds the base made, uses it and removes its own copy.
class RivalEnv : public EnvWrapper {
 public:
  RivalEnv(Env& target, std::function<void()> rival) : EnvWrapper(target), rival_(rival) {}
  Status rename(const std::string& from, const std::string& to) override {
    // std::exchange clears rival_ before calling it, so the rival runs once, at the first rename
    // only.
    if (rival_) std::exchange(rival_, nullptr)();
    return EnvWrapper::rename(from, to);
  }

 private:
  std::function<void()> rival_;
};

TEST_P(BaseLocationTest, AnotherProgramMakesTheBaseFirst) {
  Tree tree(GetParam());
  writeStarter(tree);
  tree.folder("work");
  // The rival makes Base with its own Words.Dat just before our copy is renamed; the case expects
  // made false, the rival's file kept, and no copy of ours left beside Base.
  RivalEnv env(tree.env(), [&] {
    tree.folder("home/.local/share/sobesednik/Base");
    tree.file("home/.local/share/sobesednik/Base/Words.Dat", "theirs");
  });
  const BaseLocation where = locateBase(inputsOf(tree), env);
  EXPECT_FALSE(where.error.has_value());
  EXPECT_FALSE(where.made);
  EXPECT_EQ(where.base, tree.at("home/.local/share/sobesednik/Base"));
  EXPECT_EQ(tree.entries("home/.local/share/sobesednik"), std::vector<std::string>{"Base"});
  EXPECT_EQ(tree.read("home/.local/share/sobesednik/Base/Words.Dat"), "theirs");
}

// --base DIR: a folder that holds Base, or the Base folder itself.
TEST_P(BaseLocationTest, GivenFolder) {
  struct Case {
    const char* name;
    std::string given;  // "@" stands for the tree's root
    std::string location;
    std::string base;
  } cases[] = {
      {"a folder that holds Base", "@/a", "a", "a/Base"},
      {"a folder that holds base", "@/b", "b", "b/base"},
      {"the Base folder itself", "@/a/Base", "a", "a/Base"},
      {"the base folder itself, final slash", "@/b/base/", "b", "b/base"},
      {"a Base that holds a Base", "@/c/Base", "c/Base", "c/Base/Base"},
      {"relative to the current folder", "../a", "a", "a/Base"},
      {"the current folder", ".", "work", "work/Base"},
      {"a folder without Base", "@/empty", "empty", "empty/Base"},
      {"a folder that does not exist", "@/nowhere/Base", "nowhere/Base", "nowhere/Base/Base"},
  };
  // Each case gets a fresh tree with work/Base, a/Base, b/base, c/Base/Base and an empty folder,
  // so the given paths below have fixed answers.
  for (const Case& c : cases) {
    Tree tree(GetParam());
    tree.folder("work/Base");
    tree.folder("a/Base");
    tree.folder("b/base");
    tree.folder("c/Base/Base");
    tree.folder("empty");
    const std::string given = c.given.starts_with('@') ? tree.at("") + c.given.substr(1) : c.given;
    // The current folder is work, so "../a" resolves to a and "." to work. A given folder that
    // holds no Base, or does not exist, becomes the location itself with Base below it; when the
    // given path ends in a Base, the case expects its parent as the location unless that Base
    // itself holds a Base.
    const BaseLocation where = locateGivenBase(given, tree.at("work"), tree.env());
    const std::string what = std::string(tree.name()) + ": " + c.name;
    EXPECT_EQ(where.where, Where::kGiven) << what;
    EXPECT_EQ(where.location, tree.at(c.location)) << what;
    EXPECT_EQ(where.base, tree.at(c.base)) << what;
    EXPECT_FALSE(where.made) << what;
    EXPECT_FALSE(where.error.has_value()) << what;
  }
}

}  // namespace
}  // namespace sobesednik
