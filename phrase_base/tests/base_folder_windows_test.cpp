// The Base folder on Windows: share modes, a lock that TerminateProcess
// frees and that every spelling of the folder shares, saves beside a reader,
// Cyrillic folder names and the per-user base under the application data.
// The POSIX counterparts are in base_folder_posix_test.cpp and
// base_folder_lock_posix_test.cpp.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base_file.h"
#include "base_folder.h"
#include "base_location.h"
#include "base_names.h"
#include "expect_error.h"
#include "paths.h"
#include "starter_base.h"
#include "temp_dir.h"
#include "temporary_folder.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using std::chrono::milliseconds;
using testing::expectBaseFileError;
using testing::TestBase;
using Code = Status::Code;

const std::string kBusy = BaseFileError(BaseFileError::Kind::kBusy, "").what();
const std::vector<std::string> kLines = {"\xCF\xF0\xE8\xE2\xE5\xF2^", "", "last"};

std::wstring wide(const std::string& utf8) {
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
  for (wchar_t& c : text)
    if (c == L'/') c = L'\\';
  return text;
}

std::string utf8(const std::wstring& text) {
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

// Another program on the Base folder: the child program of the tests
// (child_program.cpp) with its command, killed by TerminateProcess when the
// object ends.
class OtherProgram {
 public:
  OtherProgram(const std::wstring& command, const std::string& path) {
    static int made = 0;
    const std::wstring event = L"Local\\SobesednikTest." +
                               std::to_wstring(::GetCurrentProcessId()) + L"." +
                               std::to_wstring(made++);
    ready_ = ::CreateEventW(nullptr, TRUE, FALSE, event.c_str());
    if (ready_ == nullptr) throw std::runtime_error("no event");
    std::wstring program = SOBESEDNIK_CHILD_PROGRAM;
    for (wchar_t& c : program)
      if (c == L'/') c = L'\\';
    std::wstring line = L"\"" + program + L"\" " + command + L" \"" + wide(path) + L"\" " + event;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process))
      throw std::runtime_error("cannot start the child program");
    ::CloseHandle(process.hThread);
    process_ = process.hProcess;
  }
  ~OtherProgram() {
    kill();
    ::CloseHandle(process_);
    ::CloseHandle(ready_);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  // Waits until the program has done what its command asks and waits
  // itself; false when it ended first.
  bool ready() {
    const HANDLE either[] = {ready_, process_};
    return ::WaitForMultipleObjects(2, either, FALSE, INFINITE) == WAIT_OBJECT_0;
  }

  // How the program stands, for a test's message when it was not ready.
  std::string state() const {
    DWORD code = 0;
    ::GetExitCodeProcess(process_, &code);
    return code == STILL_ACTIVE ? "running" : "ended with " + std::to_string(code);
  }

  // Kills the program as the system kills it, and waits for its end.
  void kill() {
    ::TerminateProcess(process_, 9);
    ::WaitForSingleObject(process_, INFINITE);
  }

 private:
  HANDLE ready_ = nullptr;
  HANDLE process_ = nullptr;
};

// Whether the tests run under Wine, which refuses to replace a file that is
// open anywhere, whatever the sharing of its handles.
bool underWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A program that dies holding the lock frees it at once.
TEST(BaseFolderWindowsTest, KilledHolderFreesTheLock) {
  TestBase base(TestBase::Where::kDisk);
  OtherProgram holder(L"lock", base.location());
  ASSERT_TRUE(holder.ready()) << holder.state();
  expectBaseFileError([&] { base.folder().lock(milliseconds(0)); }, BaseFileError::Kind::kBusy,
                      kBusy, "held by another program");
  holder.kill();
  EXPECT_TRUE(base.folder().lock(milliseconds(0)).held());
  EXPECT_TRUE(base.entries().empty()) << "the lock adds no file to the folder";
}

// Every spelling of one folder names one lock: letter case, separators,
// ".." steps, the 8.3 short name and a path relative to the current folder;
// within the process and from another program.
TEST(BaseFolderWindowsTest, TwoSpellingsOfOneFolderAreOneLock) {
  TestBase base(TestBase::Where::kDisk);
  const std::string folder = base.base();
  std::wstring shortName(MAX_PATH, L'\0');
  const DWORD shortLength = ::GetShortPathNameW(wide(folder).c_str(), shortName.data(), MAX_PATH);
  ASSERT_GT(shortLength, 0u);
  shortName.resize(shortLength);
  std::string upper = folder;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string backslashes = folder;
  for (char& c : backslashes)
    if (c == '/') c = '\\';
  const std::string parent = folderOf(base.location());
  const std::string relative = fileOf(base.location()) + "/Base";

  const struct {
    const char* name;
    std::string spelling;
  } cases[] = {
      {"letter case", upper},
      {"backslashes", backslashes},
      {"a .. step", base.location() + "/Base/../Base"},
      {"8.3 short name", utf8(shortName)},
      {"relative to the current folder", relative},
  };
  Env& env = defaultEnv();
  wchar_t current[MAX_PATH];
  ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, current), 0u);
  ASSERT_TRUE(::SetCurrentDirectoryW(wide(parent).c_str()));
  std::unique_ptr<FolderLock> held;
  ASSERT_TRUE(env.lockFolder(folder, Env::LockWait::kTry, &held).ok());
  for (const auto& c : cases) {
    std::unique_ptr<FolderLock> other;
    EXPECT_EQ(env.lockFolder(c.spelling, Env::LockWait::kTry, &other).code(), Code::kBusy)
        << c.name << ": " << c.spelling;
  }
  held.reset();
  for (const auto& c : cases) {
    std::unique_ptr<FolderLock> other;
    EXPECT_TRUE(env.lockFolder(c.spelling, Env::LockWait::kTry, &other).ok()) << c.name;
  }
  ::SetCurrentDirectoryW(current);

  OtherProgram holder(L"lock", upper.substr(0, upper.size() - 5));
  ASSERT_TRUE(holder.ready()) << holder.state();
  expectBaseFileError([&] { base.folder().lock(milliseconds(0)); }, BaseFileError::Kind::kBusy,
                      kBusy, "held by another program under another spelling");
}

// A lock that waits gets the folder when the other program dies.
TEST(BaseFolderWindowsTest, WaitingLockGetsTheFolderOfAKilledHolder) {
  TestBase base(TestBase::Where::kDisk);
  OtherProgram holder(L"lock", base.location());
  ASSERT_TRUE(holder.ready()) << holder.state();
  std::unique_ptr<FolderLock> lock;
  std::thread killer([&] {
    ::Sleep(50);
    holder.kill();
  });
  EXPECT_TRUE(defaultEnv().lockFolder(base.base(), Env::LockWait::kWait, &lock).ok());
  killer.join();
  EXPECT_NE(lock, nullptr);
}

// A Base file that another program holds open without sharing its deletion
// (as a virus scanner or the search indexer does for a moment) cannot be
// replaced meanwhile: the save waits for it, and succeeds when the program
// lets go within the retry time.
TEST(BaseFolderWindowsTest, FileHeldOpenForAMomentIsReplacedOnceFree) {
  TestBase base(TestBase::Where::kDisk);
  base.writePlain("Words.Dat", {"old"});
  OtherProgram reader(L"hold", base.path("Words.Dat"));
  ASSERT_TRUE(reader.ready()) << reader.state();
  std::thread letGo([&] {
    ::Sleep(500);
    reader.kill();
  });
  EXPECT_NO_THROW(base.folder().saveLines(kWordsDat, kLines));
  letGo.join();
  EXPECT_EQ(base.lines("Words.Dat"), kLines);
  EXPECT_EQ(base.entries(), std::vector<std::string>{"Words.Dat"}) << "no temporary is left";
}

// Held longer than the retry time (the program lets go only when it is
// killed, here after the save): the save fails as a save that cannot write
// fails, after trying for the whole retry time, the file is unchanged and no
// temporary file is left; once the program has gone the save succeeds.
TEST(BaseFolderWindowsTest, FileHeldOpenByAnotherProgram) {
  TestBase base(TestBase::Where::kDisk);
  base.writePlain("Words.Dat", {"old"});
  const std::string before = base.raw("Words.Dat");
  {
    OtherProgram reader(L"hold", base.path("Words.Dat"));
    ASSERT_TRUE(reader.ready()) << reader.state();
    const ULONGLONG start = ::GetTickCount64();
    try {
      base.folder().saveLines(kWordsDat, kLines);
      ADD_FAILURE() << "the save replaced a file held open";
    } catch (const BaseFileError& e) {
      EXPECT_TRUE(e.kind() == BaseFileError::Kind::kSaveStream ||
                  e.kind() == BaseFileError::Kind::kCannotCreate)
          << e.what();
      EXPECT_TRUE(std::string(e.what()) == "Failed to Save Stream" ||
                  std::string(e.what()) == "Cannot create file Base\\Words.Dat")
          << e.what();
    }
    EXPECT_GE(::GetTickCount64() - start, static_cast<ULONGLONG>(kReplaceRetryTime.count()))
        << "it tried for the whole retry time";
    EXPECT_EQ(base.raw("Words.Dat"), before);
    EXPECT_EQ(base.entries(), std::vector<std::string>{"Words.Dat"}) << "no temporary is left";
  }
  base.folder().saveLines(kWordsDat, kLines);
  EXPECT_EQ(base.lines("Words.Dat"), kLines);
  EXPECT_EQ(base.entries(), std::vector<std::string>{"Words.Dat"});
}

// A reader that shares deletion, as every program should, keeps reading the
// old file whole while a save replaces it.
TEST(BaseFolderWindowsTest, ReaderOfTheOldFileSeesItWholeDuringASave) {
  if (underWine())
    GTEST_SKIP() << "Wine refuses to replace a file that is open, even sharing its deletion";
  TestBase base(TestBase::Where::kDisk);
  base.writePlain("W2.Dat", {"OLD^line;"});
  const std::string old = base.raw("W2.Dat");
  std::string seen(old.size() + 10, '\0');
  DWORD got = 0;
  {
    const std::unique_ptr<void, decltype(&::CloseHandle)> file(
        ::CreateFileW(wide(base.path("W2.Dat")).c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, 0, nullptr),
        &::CloseHandle);
    ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
    base.folder().saveLines(kW2Dat, kLines);
    ASSERT_TRUE(
        ::ReadFile(file.get(), seen.data(), static_cast<DWORD>(seen.size()), &got, nullptr));
  }
  seen.resize(got);
  EXPECT_EQ(seen, old);
  EXPECT_EQ(base.lines("W2.Dat"), kLines);
}

// A fault of the system where a save meets the system (the new file cannot
// be made, the file cannot be replaced) leaves the old file and no temporary
// file; BaseFolderTest.FailedSaveLeavesOldFileAndNoTemporary injects a fault
// at every step, on Windows as on POSIX.
TEST(BaseFolderWindowsTest, AtomicReplaceWithASystemFaultAtEachStep) {
  TestBase base(TestBase::Where::kDisk);
  base.writePlain("Words.Dat", {"old"});
  const std::string before = base.raw("Words.Dat");
  const std::wstring words = wide(base.path("Words.Dat"));

  // A folder of the temporary's name: its making fails.
  struct TakenNames : EnvWrapper {
    TakenNames() : EnvWrapper(defaultEnv()) {}
    Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) override {
      ::CreateDirectoryW(wide(path).c_str(), nullptr);
      made.push_back(path);
      return EnvWrapper::newWritableFile(path, file);
    }
    std::vector<std::string> made;
  } taken;
  expectBaseFileError([&] { BaseFolder(base.location(), taken).saveLines(kWordsDat, kLines); },
                      BaseFileError::Kind::kCannotCreate, "Cannot create file Base\\Words.Dat",
                      "cannot create");
  for (const std::string& path : taken.made) ::RemoveDirectoryW(wide(path).c_str());
  EXPECT_EQ(base.raw("Words.Dat"), before) << "cannot create";
  EXPECT_EQ(base.entries(), std::vector<std::string>{"Words.Dat"}) << "cannot create";

  // The target held without shared deletion: the replace fails.
  struct HeldAtRename : EnvWrapper {
    explicit HeldAtRename(std::wstring target) : EnvWrapper(defaultEnv()), target_(target) {}
    Status rename(const std::string& from, const std::string& to) override {
      const HANDLE held = ::CreateFileW(target_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
      Status status = EnvWrapper::rename(from, to);
      code = status.code();
      ::CloseHandle(held);
      return status;
    }
    std::wstring target_;
    Code code = Code::kOk;
  } held(words);
  expectBaseFileError([&] { BaseFolder(base.location(), held).saveLines(kWordsDat, kLines); },
                      BaseFileError::Kind::kSaveStream, "Failed to Save Stream", "replace fails");
  EXPECT_NE(held.code, Code::kOk);
  EXPECT_EQ(base.raw("Words.Dat"), before) << "replace fails";
  EXPECT_EQ(base.entries(), std::vector<std::string>{"Words.Dat"}) << "replace fails";

  base.folder().saveLines(kWordsDat, kLines);
  EXPECT_EQ(base.lines("Words.Dat"), kLines);
}

// A hidden Base file stays hidden when a save replaces it.
TEST(BaseFolderWindowsTest, SaveKeepsTheAttributesOfTheFile) {
  TestBase base(TestBase::Where::kDisk);
  base.writePlain("Words.Dat", {"old"});
  const std::wstring words = wide(base.path("Words.Dat"));
  ASSERT_TRUE(::SetFileAttributesW(words.c_str(), FILE_ATTRIBUTE_HIDDEN));
  base.folder().saveLines(kWordsDat, kLines);
  EXPECT_EQ(base.lines("Words.Dat"), kLines);
  EXPECT_NE(::GetFileAttributesW(words.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// Folders with Cyrillic names: found, locked, loaded, saved and listed by
// their UTF-8 names.
TEST(BaseFolderWindowsTest, CyrillicFolderNames) {
  const std::string root = testing::makeTemporaryFolder("кириллица");
  const std::string location = root + "/Собеседник «дома»";
  std::filesystem::create_directories(fsPath(location + "/Base"));
  {
    BaseFolder folder(location);
    const BaseFolder::Lock lock = folder.lock(milliseconds(0));
    EXPECT_TRUE(lock.held());
    folder.saveLines(kWordsDat, kLines);
    EXPECT_EQ(folder.loadLines(kWordsDat), kLines);
    std::vector<std::string> names;
    ASSERT_TRUE(defaultEnv().listFolder(root, &names).ok());
    EXPECT_EQ(names, std::vector<std::string>{"Собеседник «дома»"});
    std::string real;
    ASSERT_TRUE(defaultEnv().realPath(location + "/Base/Words.Dat", &real).ok());
    EXPECT_TRUE(real.ends_with("/Собеседник «дома»/Base/Words.Dat")) << real;
    const BaseLocation where = locateBase({location, "", "", "", ""}, defaultEnv());
    EXPECT_EQ(where.where, BaseLocation::Where::kCurrentFolder);
    EXPECT_EQ(where.base, location + "/Base");
  }
  testing::removeTemporaryFolder(root);
}

// The per-user base is made under the user's roaming application data
// folder, which the process's inputs name, from the starter base.
TEST(BaseFolderWindowsTest, PerUserBaseUnderTheApplicationData) {
  const BaseLocationInputs process = processBaseInputs(defaultEnv());
  EXPECT_TRUE(process.appData.ends_with("/AppData/Roaming")) << process.appData;
  EXPECT_TRUE(process.xdgDataHome.empty());
  EXPECT_TRUE(isAbsolutePath(process.currentFolder)) << process.currentFolder;
  EXPECT_TRUE(process.starterBase.ends_with("/data/Base")) << process.starterBase;

  const std::string root = testing::makeTemporaryFolder("per-user");
  std::filesystem::create_directories(fsPath(root + "/work"));
  std::filesystem::create_directories(fsPath(root + "/Roaming"));
  std::filesystem::create_directories(fsPath(root + "/starter"));
  for (const std::string& name : testing::kBaseFiles) {
    std::unique_ptr<WritableFile> file;
    ASSERT_TRUE(defaultEnv().newWritableFile(root + "/starter/" + name, &file).ok());
    ASSERT_TRUE(file->append(name + "\r\n").ok());
    ASSERT_TRUE(file->close().ok());
  }
  BaseLocationInputs inputs;
  inputs.currentFolder = root + "/work";
  inputs.appData = root + "/Roaming";
  inputs.starterBase = root + "/starter";
  const BaseLocation where = locateBase(inputs, defaultEnv());
  EXPECT_FALSE(where.error.has_value());
  EXPECT_TRUE(where.made);
  EXPECT_EQ(where.location, root + "/Roaming/Sobesednik");
  std::vector<std::string> names;
  ASSERT_TRUE(defaultEnv().listFolder(root + "/Roaming/Sobesednik/Base", &names).ok());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, testing::kBaseFiles);
  EXPECT_EQ(BaseFolder(where.location).loadLines(kW1Dat), std::vector<std::string>{"W1.Dat"});
  testing::removeTemporaryFolder(root);
}

}  // namespace
}  // namespace sobesednik
