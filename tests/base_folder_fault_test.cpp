// The Base folder and its files changed under a running system: a read-only
// folder, a folder that is gone or is no folder, a file replaced by a folder,
// files that another program changes between two say commands. The say
// command that meets a fault ends as the failure rules say, the commands
// before and after it complete, and nothing that was saved is lost.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "base_file.h"
#include "base_file_error.h"
#include "base_names.h"
#include "child_process.h"
#include "plain_interfaces.h"
#include "reply_engine.h"
#include "stress_support.h"

namespace sobesednik {
namespace {

using testing::ChildProcess;
using testing::cp;
using testing::cpLines;
using testing::TempFolder;

constexpr uid_t kNobody = 65534;
const std::string kStatus =
    "Загрузка окончена\n"
    "Загружено фраз выученных программой: 1\n";

// In a child that runs as root: becomes the unprivileged user "nobody", for
// whom permissions count. Returns false when that is not possible here or the
// program cannot be run then.
bool becomeNobodyIfRoot() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
         ::access(SOBESEDNIK_TERM, X_OK) == 0;
}

// Gives the folder and everything in it to "nobody" when the test runs as root.
void handToNobodyIfRoot(const std::filesystem::path& folder) {
  if (::geteuid() != 0) return;
  ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
}

// A Base in which «привет» has a key reply and other statements are answered
// from W2.Dat, which holds no question.
void writeSmallBase(const TempFolder& folder) {
  folder.writePlain("Words.Dat", cpLines({"Фразы", "ПРИВЕТ^Здравствуй!;"}));
  folder.writePlain("W1.Dat", cpLines({"Отлично."}));
  folder.writePlain("W2.Dat", cpLines({"Ага."}));
  folder.writePlain("Povtor.Dat", cpLines({"Ты повторяешься."}));
  folder.writePlain("X.Dat", cpLines({"Не груби."}));
  folder.writePlain("Pause.Dat", cpLines({"Скучно."}));
}

std::map<std::string, std::string> baseContents(const TempFolder& folder) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : testing::entries(folder.base()))
    contents[name] = folder.read(name);
  return contents;
}

// A folder whose permissions forbid new files: every command that would save
// fails at its first save, with the file untouched; commands that only read
// are answered as always.
TEST(BaseFolderFault, ReadOnlyFolderFailsEverySaveAndAnswersTheRest) {
  TempFolder folder;
  writeSmallBase(folder);
  handToNobodyIfRoot(folder.path());
  ASSERT_EQ(::chmod(folder.base().c_str(), 0555), 0);
  const auto before = baseContents(folder);

  ChildProcess term(SOBESEDNIK_TERM, folder.path(), becomeNobodyIfRoot);
  ASSERT_TRUE(
      term.write("привет\n"      // a key reply: nothing to save
                 "как жизнь\n"   // filed in W2.Dat after «Здравствуй!»: cannot be saved
                 "привет\n"      // a repeat of the last phrase shown
                 "что нового\n"  // fails as before
                 "ты дура\n"));  // rude: answered from X.Dat
  const ChildProcess::Result result = term.finish();
  if (result.status == 126) GTEST_SKIP() << "cannot run the program as an unprivileged user here";
  EXPECT_EQ(result.out,
            "Привет.\nЗдравствуй!\n"
            "Привет.\nТы повторяешься.\n"
            "Ты дура.\nНе груби.\n");
  EXPECT_EQ(result.err, kStatus +
                            "Cannot create file Base\\W2.Dat.\n"
                            "Cannot create file Base\\W2.Dat.\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(baseContents(folder), before) << "a file changed, or a temporary file stayed";
}

// Startup without a usable Base folder: the load fails, as it does without
// Words.Dat, and nothing is made.
TEST(BaseFolderFault, StartupWithoutAUsableBaseFolder) {
  struct Case {
    const char* name;
    void (*make)(const TempFolder&);
  } cases[] = {
      {"no Base folder", [](const TempFolder& f) { std::filesystem::remove_all(f.base()); }},
      {"Base is a file",
       [](const TempFolder& f) {
         std::filesystem::remove_all(f.base());
         testing::writeBytes(f.path() / "Base", "Words.Dat");
       }},
      {"Words.Dat is a folder",
       [](const TempFolder& f) {
         writeSmallBase(f);
         std::filesystem::remove(f.file("Words.Dat"));
         std::filesystem::create_directory(f.file("Words.Dat"));
       }},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    c.make(folder);
    const std::vector<std::string> before = testing::entries(folder.path());
    ChildProcess term(SOBESEDNIK_TERM, folder.path());
    ASSERT_TRUE(term.write("привет\n"));
    const ChildProcess::Result result = term.finish();
    EXPECT_EQ(result.out, "") << c.name;
    EXPECT_EQ(result.err, "Cannot open file Base\\Words.Dat.\n") << c.name;
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(testing::entries(folder.path()), before) << c.name;
  }
}

// The Base folder taken away while the program runs, and brought back: the
// command in between fails at its first load, the next one learns as usual.
TEST(BaseFolderFault, BaseFolderGoneBetweenTwoCommands) {
  TempFolder folder;
  writeSmallBase(folder);
  ChildProcess term(SOBESEDNIK_TERM, folder.path());
  ASSERT_TRUE(term.write("привет\n"));
  ASSERT_EQ(term.readLines(2), "Привет.\nЗдравствуй!\n");

  std::filesystem::rename(folder.base(), folder.path() / "Away");
  ASSERT_TRUE(term.write("как жизнь\n"));
  EXPECT_EQ(term.readErrorLines(3), kStatus + "Cannot open file Base\\Words.Dat.\n");
  EXPECT_EQ(testing::entries(folder.path()), std::vector<std::string>{"Away"});

  std::filesystem::rename(folder.path() / "Away", folder.base());
  ASSERT_TRUE(term.write("как жизнь\n"));
  const ChildProcess::Result result = term.finish();
  EXPECT_EQ(result.out, "Как жизнь.\nАга.\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(decodeBaseFile(folder.read("W2.Dat")), cpLines({"Ага.", "как жизнь"}));
  EXPECT_EQ(decodeBaseFile(folder.read("Words.Dat")),
            cpLines({"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНЬ^"}));
}

class EngineOnBase : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.writePlain("Words.Dat", cpLines({"Фразы", "КАК ДЕЛА?^"}));
    folder_.writePlain("W1.Dat", cpLines({"Отлично."}));
    folder_.writePlain("W2.Dat", cpLines({"Как дела?"}));
    folder_.writePlain("Povtor.Dat", cpLines({"Ты повторяешься."}));
    folder_.writePlain("X.Dat", cpLines({"Не груби."}));
    folder_.writePlain("Pause.Dat", cpLines({"Скучно."}));
    // Written a while ago, so that the buffers remember them and skip reading
    // them again while they stay as they are.
    for (const std::string& name : testing::kBaseFiles)
      std::filesystem::last_write_time(
          folder_.file(name),
          std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
  }

  TempFolder folder_{true};
  TextInputLine input_;
  LineTranscript transcript_;
  testing::FixedDraw random_{0};
};

// A Base file replaced by a folder of the same name before the next command
// (Words.Dat and W2.Dat were read by the command before and are remembered by
// the buffers): that command fails where it needs the file; once the file is
// back, the next command reads it and learns as usual.
TEST_F(EngineOnBase, FileReplacedByAFolderBetweenTwoCommands) {
  struct Case {
    const char* file;
    std::string message;
  } cases[] = {
      {"Words.Dat", "Cannot open file Base\\Words.Dat"},  // the keyword stage
      {"W2.Dat", "Cannot open file Base\\W2.Dat"},        // the reply of a statement
      {"W1.Dat", "Cannot open file Base\\W1.Dat"},        // filing after «Как дела?»
  };
  for (const Case& c : cases) {
    SetUp();
    transcript_.clear();
    ReplyEngine engine(input_, transcript_, random_);
    input_.set(cp("привет"));
    engine.say();  // «Как дела?», read from W2.Dat; Words.Dat read too
    const auto before = baseContents(folder_);
    std::filesystem::rename(folder_.file(c.file), folder_.path() / "moved");
    std::filesystem::create_directory(folder_.file(c.file));

    input_.set(cp("пока"));
    try {
      engine.say();
      ADD_FAILURE() << c.file << ": no error";
    } catch (const BaseFileError& e) {
      EXPECT_EQ(e.what(), c.message) << c.file;
    }
    EXPECT_EQ(transcript_.count(), 2u) << c.file;
    EXPECT_EQ(input_.text(), cp("пока")) << c.file;
    EXPECT_TRUE(std::filesystem::is_directory(folder_.file(c.file))) << c.file;
    for (const auto& [name, bytes] : before)
      if (name != c.file) {
        EXPECT_EQ(folder_.read(name), bytes) << c.file << ": " << name;
      }

    std::filesystem::remove(folder_.file(c.file));
    std::filesystem::rename(folder_.path() / "moved", folder_.file(c.file));
    engine.say();
    EXPECT_EQ(transcript_.count(), 4u) << c.file;
    EXPECT_EQ(loadBaseFile(kW1Dat), cpLines({"Отлично.", "пока"})) << c.file;
    EXPECT_EQ(loadBaseFile(kWordsDat), cpLines({"Фразы", "ПОКА^", "КАК ДЕЛА?^Пока.;"})) << c.file;
  }
}

// Another program puts a folder where the file is between the command's load
// and its save: the save fails, the folder stays as that program left it, no
// temporary file stays, and what the command saved before stays saved.
TEST_F(EngineOnBase, FileReplacedByAFolderBetweenTheLoadAndTheSave) {
  struct FolderInPlaceIo : FileIo {
    std::string file;  // the file whose save finds a folder in its place
    int open(const std::string& path, int flags, mode_t mode) override {
      if ((flags & O_CREAT) && path.find("/." + file + ".") != std::string::npos) {
        std::filesystem::rename("Base/" + file, "moved");
        std::filesystem::create_directory("Base/" + file);
      }
      return FileIo::open(path, flags, mode);
    }
  };
  for (const char* file : {"W1.Dat", "Words.Dat"}) {
    SetUp();
    FolderInPlaceIo io;
    io.file = file;
    transcript_.clear();
    ReplyEngine engine(input_, transcript_, random_, io);
    input_.set(cp("привет"));
    engine.say();  // «Как дела?»: the next input is filed in W1.Dat
    input_.set(cp("пока"));
    try {
      engine.say();
      ADD_FAILURE() << file << ": no error";
    } catch (const BaseFileError& e) {
      EXPECT_STREQ(e.what(), "Failed to Save Stream") << file;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder_.file(file))) << file;
    EXPECT_TRUE(std::filesystem::is_empty(folder_.file(file))) << file;
    EXPECT_EQ(testing::entries(folder_.base()), testing::kBaseFiles) << file;
    EXPECT_EQ(transcript_.count(), 2u) << file;
    if (std::string(file) == "Words.Dat") {
      EXPECT_EQ(loadBaseFile(kW1Dat), cpLines({"Отлично.", "пока"})) << "filed before";
    }
    std::filesystem::remove(folder_.file(file));
    std::filesystem::remove(folder_.path() / "moved");
  }
}

// Another program changes a Base file while sobesednik-term waits for the
// next line. The next command reads the changed file, and its save keeps what
// the other program wrote: nothing of it is lost.
TEST(BaseFolderFault, ChangesByAnotherProgramBetweenTwoCommandsAreKept) {
  // Replaces one Windows-1251 letter of a saved file by another of the same
  // size, in place, and sets the file's times back as they were (as "cp -p"
  // or a restore from a backup do): only the change time tells.
  auto sameSizeInPlaceSameTime = [](const std::filesystem::path& path, const std::string& from,
                                    const std::string& to) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    std::string bytes = testing::readBytes(path);
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
  };
  auto replaceByRename = [](const std::filesystem::path& path, const std::string& bytes) {
    testing::writeBytes(path.string() + ".new", bytes);
    std::filesystem::rename(path.string() + ".new", path);
  };
  struct Case {
    const char* name;
    std::function<void(const TempFolder&)> change;
    std::vector<std::string> w2After;     // W2.Dat after «что нового»
    std::vector<std::string> wordsAfter;  // Words.Dat after «что нового»
  } cases[] = {
      {"W2.Dat rewritten in place as plain text",
       [](const TempFolder& f) {
         f.writePlain("W2.Dat", cpLines({"Ага.", "как жизнь", "их строка"}));
       },
       {"Ага.", "как жизнь", "их строка", "что нового"},
       {"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНЬ^", "ЧТО НОВОГО^"}},
      {"W2.Dat: one letter, same size, times kept",
       [&](const TempFolder& f) { sameSizeInPlaceSameTime(f.file("W2.Dat"), "\\'fc", "\\'e8"); },
       {"Ага.", "как жизни", "что нового"},
       {"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНЬ^", "ЧТО НОВОГО^"}},
      {"W2.Dat replaced by a renamed file",
       [&](const TempFolder& f) {
         replaceByRename(f.file("W2.Dat"), writeRtfLines(cpLines({"Ага.", "иное"})));
       },
       {"Ага.", "иное", "что нового"},
       {"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНЬ^", "ЧТО НОВОГО^"}},
      {"Words.Dat: one letter, same size, times kept",
       [&](const TempFolder& f) {
         sameSizeInPlaceSameTime(f.file("Words.Dat"), "\\'dc^", "\\'c8^");
       },
       {"Ага.", "как жизнь", "что нового"},
       {"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНИ^", "ЧТО НОВОГО^"}},
      {"Words.Dat replaced by a renamed file with one more key",
       [&](const TempFolder& f) {
         replaceByRename(
             f.file("Words.Dat"),
             writeRtfLines(cpLines({"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНЬ^", "КОТ^Мяу.;"})));
       },
       {"Ага.", "как жизнь", "что нового"},
       {"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНЬ^", "КОТ^Мяу.;", "ЧТО НОВОГО^"}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    writeSmallBase(folder);
    ChildProcess term(SOBESEDNIK_TERM, folder.path());
    // «как жизнь» is filed in W2.Dat and adds its key: both files are saved
    // by the program, which remembers them as its own.
    ASSERT_TRUE(term.write("привет\nкак жизнь\n"));
    ASSERT_EQ(term.readLines(4), "Привет.\nЗдравствуй!\nКак жизнь.\nАга.\n") << c.name;
    // A person takes longer than the grain of the file times to type on.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    c.change(folder);
    ASSERT_TRUE(term.write("что нового\n"));
    const ChildProcess::Result result = term.finish();
    EXPECT_EQ(result.err, kStatus) << c.name;
    EXPECT_TRUE(result.out.starts_with("Что нового.\n")) << c.name << ": " << result.out;
    EXPECT_EQ(decodeBaseFile(folder.read("W2.Dat")), cpLines(c.w2After)) << c.name;
    EXPECT_EQ(decodeBaseFile(folder.read("Words.Dat")), cpLines(c.wordsAfter)) << c.name;
  }
}

}  // namespace
}  // namespace sobesednik
