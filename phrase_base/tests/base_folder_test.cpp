/*
 * Tests that a BaseFolder loads plain text and RTF files, saves them as RTF, and reports each
 * failure as a BaseFileError that carries the full path and the system's Status. FaultyIo wraps
 * the default Env and, through its public fault field, makes one operation fail: opening for
 * write, reading, appending past a byte budget, syncing, closing or renaming. Tests build a
 * BaseFolder on that Env to check that a failed save leaves the old file and no temporary. Other
 * tests cover names that differ only in case, a missing folder, read-only files, symbolic links,
 * leftover temporaries of ended processes and the absolute location rule. Most tests use the
 * fixture's folder in a temporary directory.
 */
#include "base_folder.h"

#include <functional>
#include <memory>
#include <stdexcept>

#include "base_file.h"
#include "base_file_error.h"
#include "base_names.h"
#include "expect_error.h"
#include "platform.h"
#include "processes.h"
#include "temp_dir.h"

namespace sobesednik {
namespace {

// The system's file operations with one of them made to fail on demand.
class FaultyIo : public EnvWrapper {
 public:
  // Each value makes exactly one operation fail and kNone passes every call through; only
  // kWriteAfter reads bytesBeforeFullDisk.
  enum class Fault { kNone, kOpenForWrite, kReadError, kWriteAfter, kFsync, kClose, kRename };

  FaultyIo() : EnvWrapper(defaultEnv()) {}

  Fault fault = Fault::kNone;
  // The budget is shared by every writable file this object opens, because the count lives in
  // written_ and not in each file.
  std::size_t bytesBeforeFullDisk =
      0;  // for kWriteAfter: how much is written before the disk is full

  // Opening for read never fails here; the file is wrapped so that kReadError can fail its reads.
  Status newReadableFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    Status status = EnvWrapper::newReadableFile(path, file);
    if (status.ok()) *file = std::make_unique<Readable>(*this, std::move(*file));
    return status;
  }
  Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    // Both ways of getting a writable file fail, so no save path can open anything; the path is
    // passed on so the error names it.
    if (fault == Fault::kOpenForWrite) return failure(Status::Code::kPermissionDenied, path);
    return wrap(EnvWrapper::newWritableFile(path, file), file);
  }
  Status reopenTruncated(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    if (fault == Fault::kOpenForWrite) return failure(Status::Code::kPermissionDenied, path);
    return wrap(EnvWrapper::reopenTruncated(path, file), file);
  }
  // The temporary has been fully written and closed by the time rename fails, so this case checks
  // the cleanup after a complete write.
  Status rename(const std::string& from, const std::string& to) override {
    return fault == Fault::kRename ? failure(Status::Code::kIoError, from)
                                   : EnvWrapper::rename(from, to);
  }

 private:
  static Status failure(Status::Code code, const std::string& path) {
    return Status::failure(code, path, "injected");
  }

  class Readable : public ReadableFileWrapper {
   public:
    Readable(FaultyIo& io, std::unique_ptr<ReadableFile> file)
        : ReadableFileWrapper(std::move(file)), io_(io) {}
    // got is zeroed before the injected failure, so a caller never sees a stale byte count.
    Status read(char* buffer, std::size_t size, std::size_t* got) override {
      *got = 0;
      if (io_.fault == Fault::kReadError) return failure(Status::Code::kIoError, "");
      return ReadableFileWrapper::read(buffer, size, got);
    }

   private:
    FaultyIo& io_;
  };

  class Writable : public WritableFileWrapper {
   public:
    Writable(FaultyIo& io, std::unique_ptr<WritableFile> file)
        : WritableFileWrapper(std::move(file)), io_(io) {}
    Status append(std::string_view data) override {
      if (io_.fault != Fault::kWriteAfter) return WritableFileWrapper::append(data);
      // A full disk writes what fits.
      const std::size_t room =
          io_.bytesBeforeFullDisk - std::min(io_.written_, io_.bytesBeforeFullDisk);
      const std::size_t fits = std::min(data.size(), room);
      Status status = WritableFileWrapper::append(data.substr(0, fits));
      io_.written_ += fits;
      // kNoSpace is reported only when the partial append itself succeeded; an error from the
      // wrapped file is returned unchanged.
      if (status.ok() && fits < data.size()) return failure(Status::Code::kNoSpace, "");
      return status;
    }
    Status sync() override {
      return io_.fault == Fault::kFsync ? failure(Status::Code::kIoError, "")
                                        : WritableFileWrapper::sync();
    }
    Status close() override {
      // The wrapped file is closed before the failure is injected, so its handle is released even
      // when close reports an error.
      Status status = WritableFileWrapper::close();
      return io_.fault == Fault::kClose ? failure(Status::Code::kIoError, "") : status;
    }

   private:
    FaultyIo& io_;
  };

  Status wrap(Status status, std::unique_ptr<WritableFile>* file) {
    if (status.ok()) *file = std::make_unique<Writable>(*this, std::move(*file));
    return status;
  }

  // Running total of the bytes passed to wrapped appends across all writable files, compared with
  // bytesBeforeFullDisk.
  std::size_t written_ = 0;
};

using BaseFolderTest = testing::TempDirTest;
using testing::expectBaseFileError;

// Lines that test the round trip: bytes above 0x7F together with ^ and ;, an empty line, and RTF
// control characters surrounded by spaces.
const std::vector<std::string> kLines = {
    "\xCF\xF0\xE8\xE2\xE5\xF2^\xC7\xE4\xF0\xE0\xE2\xF1\xF2\xE2\xF3\xE9.;", "", "  {\\}  ", "last"};

// Plain text is split at CRLF with the endings dropped, the RTF escape \'cf becomes the single
// byte 0xCF and \par ends a line, and an empty file gives zero lines.
TEST_F(BaseFolderTest, LoadsPlainTextAndRtf) {
  writeFile("Base/Words.Dat", "header\r\nKEY^a;\r\n");
  EXPECT_EQ(folder.loadLines(kWordsDat), (std::vector<std::string>{"header", "KEY^a;"}));
  writeFile("Base/X.Dat", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\par x}");
  EXPECT_EQ(folder.loadLines(kXDat), (std::vector<std::string>{"\xCF", "x"}));
  writeFile("Base/Pause.Dat", "");
  EXPECT_TRUE(folder.loadLines(kPauseDat).empty());
}

// A save writes RTF even over a plain-text file, and a load decodes it back to the same lines.
TEST_F(BaseFolderTest, SavedFileIsRtfAndLoadsBackTheSameLines) {
  writeFile("Base/W1.Dat", "old\r\n");
  folder.saveLines(kW1Dat, kLines);
  EXPECT_TRUE(readFile("Base/W1.Dat").starts_with("{\\rtf1"));
  EXPECT_EQ(folder.loadLines(kW1Dat), kLines);
}

// Name.Dat, the user's name: plain text a person can read, missing while no
// name is known, and saved in one step with the other files of a change.
TEST_F(BaseFolderTest, NameFileIsPlainTextMayBeMissingAndCommitsWithTheOthers) {
  writeFile("Base/Words.Dat", "h\r\n");
  // The list starts non-empty so the test can show that a missing file clears it.
  LineList name({"old"});
  EXPECT_FALSE(folder.loadIfPresent(kNameDat, name));
  EXPECT_EQ(name.count(), 0u) << "a missing file: no lines";

  LineList words;
  folder.load(kWordsDat, words);
  words.add("KEY^");
  name.assign({"\xCA\xEE\xEB\xFF"}, std::nullopt);  // Коля
  // Saves are held until commitSaves, so neither file is written before the commit, as the entries
  // check on the next lines confirms.
  folder.deferSaves();
  folder.save(kWordsDat, words);
  folder.save(kNameDat, name);
  EXPECT_EQ(entries("Base"), std::vector<std::string>{"Words.Dat"}) << "nothing before the commit";
  folder.commitSaves();
  // Unlike Words.Dat, the name file is written as raw bytes with CRLF and no RTF wrapping.
  EXPECT_EQ(readFile("Base/Name.Dat"), "\xCA\xEE\xEB\xFF\r\n");
  EXPECT_TRUE(readFile("Base/Words.Dat").starts_with("{\\rtf1"));
  EXPECT_EQ(entries("Base"), (std::vector<std::string>{"Name.Dat", "Words.Dat"}));

  LineList again;
  EXPECT_TRUE(folder.loadIfPresent(kNameDat, again));
  EXPECT_EQ(again.lines(), std::vector<std::string>{"\xCA\xEE\xEB\xFF"});

  // A name file that is there but cannot be read fails as any other file.
  std::filesystem::remove(at("Base/Name.Dat"));
  // A directory under that name exists but cannot be opened, and loadIfPresent treats only a
  // missing entry as absent.
  std::filesystem::create_directory(at("Base/Name.Dat"));
  expectBaseFileError([&] { folder.loadIfPresent(kNameDat, again); },
                      BaseFileError::Kind::kCannotOpen, "Cannot open file Base\\Name.Dat",
                      "a folder named Name.Dat");
}

TEST_F(BaseFolderTest, NamesMatchWithoutRegardToCase) {
  // The name on disk is in upper case; the lookup matches it without regard to case, and the save
  // keeps the existing spelling instead of adding a second file.
  writeFile("base/WORDS.DAT", "h\r\n");
  EXPECT_EQ(folder.loadLines(kWordsDatAtCreate), std::vector<std::string>{"h"});
  folder.saveLines(kWordsDat, kLines);
  EXPECT_EQ(entries("base"), std::vector<std::string>{"WORDS.DAT"});
  EXPECT_EQ(folder.loadLines(kWordsDatAtCreate), kLines);
}

// Messages use backslash separators and the spelling of the requested name constant, as the
// Words.dat case shows.
TEST_F(BaseFolderTest, LoadFailuresNameTheFileAsTheSystemSpellsIt) {
  expectBaseFileError([&] { folder.loadLines(kPovtorDat); }, BaseFileError::Kind::kCannotOpen,
                      "Cannot open file Base\\Povtor.Dat", "no Base folder");
  std::filesystem::create_directory(at("Base"));
  expectBaseFileError([&] { folder.loadLines(kWordsDatAtCreate); },
                      BaseFileError::Kind::kCannotOpen, "Cannot open file Base\\Words.dat",
                      "missing file");
  std::filesystem::create_directory(at("Base/X.Dat"));
  expectBaseFileError([&] { folder.loadLines(kXDat); }, BaseFileError::Kind::kCannotOpen,
                      "Cannot open file Base\\X.Dat", "a folder in place of the file");
  writeFile("Base/W2.Dat", "a\r\n");
  FaultyIo io;
  io.fault = FaultyIo::Fault::kReadError;
  // The file opened, so a read failure is kLoadStream rather than kCannotOpen.
  expectBaseFileError([&] { BaseFolder(pathText(dir_), io).loadLines(kW2Dat); },
                      BaseFileError::Kind::kLoadStream, "Failed to Load Stream", "read error");
}

TEST_F(BaseFolderTest, ErrorsKeepTheWholePathAndWhatTheSystemSaid) {
  using Code = Status::Code;
  std::filesystem::create_directory(at("Base"));
  std::filesystem::create_directory(at("Base/X.Dat"));
  writeFile("Base/W2.Dat", "old\r\n");
  // Owner-read only, so the save case below fails with kPermissionDenied.
  std::filesystem::permissions(at("Base/W2.Dat"), std::filesystem::perms::owner_read);
  writeFile("Base/W1.Dat", "a\r\n");
  FaultyIo unreadable;
  unreadable.fault = FaultyIo::Fault::kReadError;
  // A second folder object on the same directory whose Env fails every read.
  BaseFolder faulty(pathText(dir_), unreadable);
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* file;
    Code cause;
  } cases[] = {
      {"missing file", [&] { folder.loadLines(kPovtorDat); }, "Base/Povtor.Dat", Code::kNotFound},
      {"a folder in place of the file", [&] { folder.loadLines(kXDat); }, "Base/X.Dat",
       Code::kNotAFile},
      {"read error", [&] { faulty.loadLines(kW1Dat); }, "Base/W1.Dat", Code::kIoError},
      {"read-only file", [&] { folder.saveLines(kW2Dat, kLines); }, "Base/W2.Dat",
       Code::kPermissionDenied},
  };
  for (const Case& c : cases) {
    const auto error = testing::caughtBaseFileError(c.call);
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->path(), pathText(at(c.file))) << c.name;
    EXPECT_EQ(error->cause().code(), c.cause) << c.name;
  }
}

// A save never creates the Base folder; it fails and leaves the directory absent.
TEST_F(BaseFolderTest, SaveWithoutFolderCannotCreate) {
  expectBaseFileError([&] { folder.saveLines(kW1Dat, kLines); }, BaseFileError::Kind::kCannotCreate,
                      "Cannot create file Base\\W1.Dat", "no Base folder");
  EXPECT_FALSE(std::filesystem::exists(at("Base")));
}

TEST_F(BaseFolderTest, ReadOnlyFileIsNotWrittenEvenByRoot) {
  writeFile("Base/W2.Dat", "old\r\n");
  // The write bits are cleared for everyone; the test expects the save to refuse and to leave the
  // old bytes and no other file.
  std::filesystem::permissions(
      at("Base/W2.Dat"), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  expectBaseFileError([&] { folder.saveLines(kW2Dat, kLines); }, BaseFileError::Kind::kCannotCreate,
                      "Cannot create file Base\\W2.Dat", "read-only file");
  EXPECT_EQ(readFile("Base/W2.Dat"), "old\r\n");
  EXPECT_EQ(entries("Base"), std::vector<std::string>{"W2.Dat"});
}

// The link is relative, so the save must resolve it and replace the target while the link itself
// stays in place.
TEST_F(BaseFolderTest, SaveThroughSymbolicLinkReplacesTheTarget) {
  if (testing::kOnWindows) GTEST_SKIP() << "symbolic links need a privilege on Windows";
  writeFile("store/real.dat", "old\r\n");
  std::filesystem::create_directory(at("Base"));
  std::filesystem::create_symlink("../store/real.dat", at("Base/W1.Dat"));
  folder.saveLines(kW1Dat, kLines);
  EXPECT_TRUE(std::filesystem::is_symlink(at("Base/W1.Dat")));
  // The target holds the new content in the encoded form, and neither folder gains a temporary.
  EXPECT_EQ(decodeBaseFile(readFile("store/real.dat")), kLines);
  EXPECT_EQ(entries("Base"), std::vector<std::string>{"W1.Dat"});
  EXPECT_EQ(entries("store"), std::vector<std::string>{"real.dat"});
}

TEST_F(BaseFolderTest, FailedSaveLeavesOldFileAndNoTemporary) {
  struct FaultCase {
    const char* name;
    FaultyIo::Fault fault;
    std::size_t bytesBeforeFullDisk;
    BaseFileError::Kind kind;
    const char* message;
    Status::Code cause;
  };
  using Code = Status::Code;
  // Each case names one injected fault with the error kind, message and Status code the save must
  // report.
  const FaultCase cases[] = {
      {"temporary file cannot be created", FaultyIo::Fault::kOpenForWrite, 0,
       BaseFileError::Kind::kCannotCreate, "Cannot create file Base\\Words.Dat",
       Code::kPermissionDenied},
      {"disk full at once", FaultyIo::Fault::kWriteAfter, 0, BaseFileError::Kind::kSaveStream,
       "Failed to Save Stream", Code::kNoSpace},
      {"disk full half way", FaultyIo::Fault::kWriteAfter, 40, BaseFileError::Kind::kSaveStream,
       "Failed to Save Stream", Code::kNoSpace},
      {"flush fails", FaultyIo::Fault::kFsync, 0, BaseFileError::Kind::kSaveStream,
       "Failed to Save Stream", Code::kIoError},
      {"close fails", FaultyIo::Fault::kClose, 0, BaseFileError::Kind::kSaveStream,
       "Failed to Save Stream", Code::kIoError},
      {"rename fails", FaultyIo::Fault::kRename, 0, BaseFileError::Kind::kSaveStream,
       "Failed to Save Stream", Code::kIoError},
  };
  const std::string old = "header\r\nOLD^line;\r\n";
  // Each case rewrites the old content and uses a fresh FaultyIo, so written_ starts at zero.
  for (const FaultCase& c : cases) {
    writeFile("Base/Words.Dat", old);
    FaultyIo io;
    io.fault = c.fault;
    io.bytesBeforeFullDisk = c.bytesBeforeFullDisk;
    // Even for faults hit on the temporary, the error names the target file, as the path check
    // below requires.
    const auto error = testing::caughtBaseFileError(
        [&] { BaseFolder(pathText(dir_), io).saveLines(kWordsDat, kLines); });
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->kind(), c.kind) << c.name;
    EXPECT_EQ(std::string(error->what()), c.message) << c.name;
    EXPECT_EQ(error->path(), pathText(at("Base/Words.Dat"))) << c.name;
    EXPECT_EQ(error->cause().code(), c.cause) << c.name;
    EXPECT_EQ(readFile("Base/Words.Dat"), old) << c.name;
    EXPECT_EQ(entries("Base"), std::vector<std::string>{"Words.Dat"}) << c.name;
  }
}

// A process that started with the process id of a killed one finds the
// temporary names of that process's cut-off saves taken.
TEST_F(BaseFolderTest, SaveGivesWayToATakenTemporaryName) {
  // Before each of the first three calls, a file is created at the requested path, so the save
  // finds each temporary name taken and must move on to another one.
  struct LeftoverIo : EnvWrapper {
    LeftoverIo() : EnvWrapper(defaultEnv()) {}
    int leftovers = 3;  // the first names tried are taken by files of an earlier process
    std::vector<std::string> taken;
    Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) override {
      // Post-decrement: the first three calls see 3, 2 and 1; every later call passes straight
      // through.
      if (leftovers-- > 0) {
        std::ofstream(path, std::ios::binary) << "cut off";
        taken.push_back(std::filesystem::path(path).filename().string());
      }
      return EnvWrapper::newWritableFile(path, file);
    }
  } io;
  writeFile("Base/Words.Dat", "old\r\n");
  BaseFolder(pathText(dir_), io).saveLines(kWordsDat, kLines);
  EXPECT_EQ(folder.loadLines(kWordsDat), kLines);
  ASSERT_EQ(io.taken.size(), 3u);
  std::vector<std::string> expected = io.taken;
  expected.push_back("Words.Dat");
  std::sort(expected.begin(), expected.end());
  // The save removes none of the three taken files, even though they carry its own process id.
  EXPECT_EQ(entries("Base"), expected) << "names of this process's id are never removed";
  for (const std::string& name : io.taken) EXPECT_EQ(readFile("Base/" + name), "cut off") << name;
}

TEST_F(BaseFolderTest, SaveRemovesTheTemporariesOfKilledSavesOfTheSameFile) {
  // The running child keeps its id in use, while endedProcessId gives an id whose process has
  // ended.
  const testing::RunningChild runningChild;
  const std::string gone = std::to_string(testing::endedProcessId());
  const std::string running = std::to_string(runningChild.id());
  // Only names shaped as a dot, the file's own name, an ended process id, a number and .tmp are
  // removed.
  const std::vector<std::string> removed = {".Words.Dat." + gone + ".0.tmp",
                                            ".Words.Dat." + gone + ".17.tmp"};
  // Each kept name breaks one part of that shape: a live process, another file, a non-numeric or
  // missing counter, no leading dot, or an extra suffix.
  std::vector<std::string> kept = {
      ".Words.Dat." + running + ".3.tmp",  // its process still runs
      ".W1.Dat." + gone + ".0.tmp",        // another file's
      ".Words.Dat.backup.tmp",
      ".Words.Dat." + gone + ".x.tmp",
      ".Words.Dat." + gone + ".tmp",
      "Words.Dat." + gone + ".0.tmp",
      ".Words.Dat." + gone + ".0.tmp.bak",
  };
  // A file system that ignores case holds one file for both spellings.
  if (!testing::kOnWindows) kept.push_back(".words.dat." + gone + ".0.tmp");
  // The leftover files are written before the save, so removing them is part of saving this file.
  writeFile("Base/Words.Dat", "old\r\n");
  for (const std::string& name : removed) writeFile("Base/" + name, "cut off");
  for (const std::string& name : kept) writeFile("Base/" + name, "cut off");

  // A single save of Words.Dat both replaces the file and removes the two matching leftovers.
  folder.saveLines(kWordsDat, kLines);
  std::vector<std::string> expected = kept;
  expected.push_back("Words.Dat");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries("Base"), expected);
  EXPECT_EQ(folder.loadLines(kWordsDat), kLines);
}

// The folder object never looks at the process's current folder: its
// location is absolute, and is kept without "." steps and final separators.
TEST(BaseFolderLocation, MustBeAbsolute) {
  // Empty, dot-relative and relative locations, with or without a trailing separator, are rejected
  // at construction.
  for (const char* location : {"", ".", "data", "./data", "data/"})
    EXPECT_THROW(BaseFolder{location}, std::invalid_argument) << "«" << location << "»";
  const struct {
    const char* given;
    const char* kept;
  } cases[] = {{"/", "/"}, {"/a/./b//", "/a/b"}, {"/a/b/../c", "/a/c"}};
  // The location is normalised lexically: "/a/./b//" becomes "/a/b", and "/a/b/../c" becomes
  // "/a/c" without consulting the file system.
  for (const auto& c : cases) EXPECT_EQ(BaseFolder(c.given).location(), c.kept) << c.given;
}

TEST_F(BaseFolderTest, NewFileIsCreatedWhereTheFolderExists) {
  // Only a lower-case base folder exists; the new file goes inside it, spelled as the name
  // constant gives it.
  std::filesystem::create_directory(at("base"));
  folder.saveLines(kPauseDat, kLines);
  EXPECT_EQ(entries("base"), std::vector<std::string>{"Pause.Dat"});
  EXPECT_EQ(folder.loadLines(kPauseDat), kLines);
}

}  // namespace
}  // namespace sobesednik
