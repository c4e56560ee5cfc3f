// The Base folder and its files changed under a running system: a read-only
// folder, a folder that is gone or is no folder, a file replaced by a folder,
// files that another program changes between two say commands. The say
// command that meets a fault ends as the failure rules say, the commands
// before and after it complete, and nothing that was saved is lost.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "base_file.h"
#include "base_file_error.h"
#include "base_folder.h"
#include "base_names.h"
#include "child_process.h"
#include "env.h"
#include "expect_error.h"
#include "random_sources.h"
#include "reply_engine.h"
#include "rtf_writer.h"
#include "shown_dialogue.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using testing::ChildProcess;
using testing::cp;
using testing::cpLines;
using testing::TestBase;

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

// A Base in which «привет» has a key reply and other statements are answered
// from W2.Dat, which holds no question.
void writeSmallBase(TestBase& base) {
  base.writePlain("Words.Dat", cpLines({"Фразы", "ПРИВЕТ^Здравствуй!;"}));
  base.writePlain("W1.Dat", cpLines({"Отлично."}));
  base.writePlain("W2.Dat", cpLines({"Ага."}));
  base.writePlain("Povtor.Dat", cpLines({"Ты повторяешься."}));
  base.writePlain("X.Dat", cpLines({"Не груби."}));
  base.writePlain("Pause.Dat", cpLines({"Скучно."}));
}

std::map<std::string, std::string> baseContents(const TestBase& base) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : base.entries()) contents[name] = base.raw(name);
  return contents;
}

// Names of the entries of `folder`, sorted.
std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A Base folder whose permissions refuse new files, so no save can be
// atomic. A Base file that may be written is then truncated and written in
// place, as the system does; a read-only file fails its save with the file
// untouched. The program runs as an unprivileged user, for whom permissions
// count; the files are not the user's own and their mode decides.
TEST(BaseFolderFault, ReadOnlyFolderSavesWritableFilesInPlace) {
  // «привет» has a key reply; «как жизнь» is filed in W2.Dat after
  // «Здравствуй!» and learns its key; «что нового?» is answered from W1.Dat
  // and is filed in W2.Dat as well, since no reply before it asked.
  // «ты дура» is answered from X.Dat and saves nothing.
  const std::string inputs = "привет\nкак жизнь\nчто нового?\nты дура\n";
  const std::vector<std::string> w2Learned = {"Ага.", "как жизнь", "что нового?"};
  const std::vector<std::string> wordsLearned = {"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНЬ^",
                                                 "ЧТО НОВОГО?^"};
  struct Case {
    const char* name;
    std::vector<const char*> readOnlyFiles;
    std::string out;
    std::string errors;  // "%" stands for the Base folder's whole path and a "/"
    std::optional<std::vector<std::string>> w2After;  // nullopt: as it was
    std::optional<std::vector<std::string>> wordsAfter;
  } cases[] = {
      {"every file may be written",
       {},
       "Привет.\nЗдравствуй!\nКак жизнь.\nАга.\nЧто нового?\nОтлично.\nТы дура.\nНе груби.\n",
       "",
       w2Learned,
       wordsLearned},
      {"W2.Dat is read-only",
       {"W2.Dat"},
       "Привет.\nЗдравствуй!\nТы дура.\nНе груби.\n",
       "Cannot create file Base\\W2.Dat.\nНе удалось создать %W2.Dat: доступ запрещён.\n"
       "Cannot create file Base\\W2.Dat.\nНе удалось создать %W2.Dat: доступ запрещён.\n",
       std::nullopt,
       std::nullopt},
      {"Words.Dat is read-only: the inputs are filed, no key is learned",
       {"Words.Dat"},
       "Привет.\nЗдравствуй!\nТы дура.\nНе груби.\n",
       "Cannot create file Base\\Words.Dat.\nНе удалось создать %Words.Dat: доступ запрещён.\n"
       "Cannot create file Base\\Words.Dat.\nНе удалось создать %Words.Dat: доступ запрещён.\n",
       w2Learned,
       std::nullopt},
  };
  for (const Case& c : cases) {
    TestBase base(TestBase::Where::kDisk);
    writeSmallBase(base);
    for (const std::string& file : testing::kBaseFiles) base.setMode(file, 0666);
    for (const char* file : c.readOnlyFiles) base.setMode(file, 0444);
    base.setMode("", 0555);
    // The unprivileged user must reach the folder.
    ASSERT_EQ(::chmod(base.location().c_str(), 0755), 0);
    std::map<std::string, std::string> expected = baseContents(base);
    if (c.w2After) expected["W2.Dat"] = writeRtfLines(cpLines(*c.w2After));
    if (c.wordsAfter) expected["Words.Dat"] = writeRtfLines(cpLines(*c.wordsAfter));

    ChildProcess term(SOBESEDNIK_TERM, base.location(), becomeNobodyIfRoot);
    // A child that cannot drop its privileges ends without reading.
    (void)term.write(inputs);
    const ChildProcess::Result result = term.finish();
    if (result.status == 126) GTEST_SKIP() << "cannot run the program as an unprivileged user here";
    EXPECT_EQ(result.out, c.out) << c.name;
    std::string errors = c.errors;
    for (std::size_t at = errors.find('%'); at != std::string::npos; at = errors.find('%', at))
      errors.replace(at, 1, base.base() + "/");
    EXPECT_EQ(result.err, kStatus + errors) << c.name;
    EXPECT_EQ(result.status, errors.empty() ? 0 : 1)
        << c.name << ": a failed command tells at the end";
    EXPECT_EQ(baseContents(base), expected)
        << c.name << ": a file, or a temporary file that stayed";
    struct stat st {};
    ASSERT_EQ(::stat(base.base().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0555u) << c.name;
    for (const std::string& file : testing::kBaseFiles) {
      ASSERT_EQ(::stat(base.path(file).c_str(), &st), 0);
      const bool readOnly =
          std::find(c.readOnlyFiles.begin(), c.readOnlyFiles.end(), file) != c.readOnlyFiles.end();
      EXPECT_EQ(st.st_mode & 07777, readOnly ? 0444u : 0666u) << c.name << ": " << file;
    }
  }
}

// Startup without a usable Base folder in the location named on the command
// line: the load fails, as it does without Words.Dat, and nothing is made.
// (Without --base, a folder without Base would send the program to the
// per-user base.)
TEST(BaseFolderFault, StartupWithoutAUsableBaseFolder) {
  struct Case {
    const char* name;
    void (*make)(TestBase&);
    const char* reason;
  } cases[] = {
      {"no Base folder", [](TestBase& b) { std::filesystem::remove_all(b.base()); },
       "нет такого файла"},
      {"Base is a file",
       [](TestBase& b) {
         std::filesystem::remove_all(b.base());
         std::ofstream(b.base(), std::ios::binary) << "Words.Dat";
       },
       "на пути к нему не папка"},
      {"Words.Dat is a folder",
       [](TestBase& b) {
         writeSmallBase(b);
         b.remove("Words.Dat");
         std::filesystem::create_directory(b.path("Words.Dat"));
       },
       "это не файл"},
  };
  for (const Case& c : cases) {
    TestBase base(TestBase::Where::kDisk);
    c.make(base);
    // Every entry of the location and of a Base folder in it.
    auto everything = [&] {
      std::vector<std::string> names = entriesOf(base.location());
      if (std::filesystem::is_directory(base.base()))
        for (const std::string& name : base.entries()) names.push_back("Base/" + name);
      return names;
    };
    const std::vector<std::string> before = everything();
    ChildProcess term(SOBESEDNIK_TERM, base.location(), {}, {"--base", base.location()});
    // The program may end before it reads the line; then the write fails.
    (void)term.write("привет\n");
    const ChildProcess::Result result = term.finish();
    EXPECT_EQ(result.out, "") << c.name;
    EXPECT_EQ(result.err, "Cannot open file Base\\Words.Dat.\nНе удалось открыть " + base.base() +
                              "/Words.Dat: " + c.reason + ".\n")
        << c.name;
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(everything(), before) << c.name;
  }
}

// The Base folder taken away while the program runs, and brought back: the
// command in between fails at its first load, the next one learns as usual.
TEST(BaseFolderFault, BaseFolderGoneBetweenTwoCommands) {
  TestBase base(TestBase::Where::kDisk);
  writeSmallBase(base);
  const std::filesystem::path away = base.location() + "/Away";
  ChildProcess term(SOBESEDNIK_TERM, base.location());
  ASSERT_TRUE(term.write("привет\n"));
  ASSERT_EQ(term.readLines(2), "Привет.\nЗдравствуй!\n");

  std::filesystem::rename(base.base(), away);
  ASSERT_TRUE(term.write("как жизнь\n"));
  EXPECT_EQ(term.readErrorLines(4), kStatus +
                                        "Cannot open file Base\\Words.Dat.\nНе удалось открыть " +
                                        base.base() + "/Words.Dat: нет такого файла.\n");
  EXPECT_EQ(entriesOf(base.location()), std::vector<std::string>{"Away"});

  std::filesystem::rename(away, base.base());
  ASSERT_TRUE(term.write("как жизнь\n"));
  const ChildProcess::Result result = term.finish();
  EXPECT_EQ(result.out, "Как жизнь.\nАга.\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 1) << "the command in between failed";
  EXPECT_EQ(base.lines("W2.Dat"), cpLines({"Ага.", "как жизнь"}));
  EXPECT_EQ(base.lines("Words.Dat"), cpLines({"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНЬ^"}));
}

class EngineOnBase : public ::testing::Test {
 protected:
  void SetUp() override {
    base_.writePlain("Words.Dat", cpLines({"Фразы", "КАК ДЕЛА?^"}));
    base_.writePlain("W1.Dat", cpLines({"Отлично."}));
    base_.writePlain("W2.Dat", cpLines({"Как дела?"}));
    base_.writePlain("Povtor.Dat", cpLines({"Ты повторяешься."}));
    base_.writePlain("X.Dat", cpLines({"Не груби."}));
    base_.writePlain("Pause.Dat", cpLines({"Скучно."}));
    // Written a while ago, so that the buffers remember them and skip reading
    // them again while they stay as they are.
    for (const std::string& name : testing::kBaseFiles)
      std::filesystem::last_write_time(
          base_.path(name),
          std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
  }

  TestBase base_{TestBase::Where::kDisk};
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
    testing::ShownDialogue transcript_(base_.folder(), random_);
    transcript_.say(cp("привет"));  // «Как дела?», read from W2.Dat; Words.Dat read too
    const auto before = baseContents(base_);
    const std::string moved = base_.location() + "/moved";
    std::filesystem::rename(base_.path(c.file), moved);
    std::filesystem::create_directory(base_.path(c.file));

    testing::expectBaseFileError([&] { transcript_.say(cp("пока")); },
                                 BaseFileError::Kind::kCannotOpen, c.message, c.file);
    EXPECT_EQ(transcript_.count(), 2u) << c.file;
    EXPECT_TRUE(std::filesystem::is_directory(base_.path(c.file))) << c.file;
    for (const auto& [name, bytes] : before)
      if (name != c.file) {
        EXPECT_EQ(base_.raw(name), bytes) << c.file << ": " << name;
      }

    std::filesystem::remove(base_.path(c.file));
    std::filesystem::rename(moved, base_.path(c.file));
    transcript_.say(cp("пока"));
    EXPECT_EQ(transcript_.count(), 4u) << c.file;
    EXPECT_EQ(base_.folder().loadLines(kW1Dat), cpLines({"Отлично.", "пока"})) << c.file;
    EXPECT_EQ(base_.folder().loadLines(kWordsDat), cpLines({"Фразы", "ПОКА^", "КАК ДЕЛА?^Пока.;"}))
        << c.file;
  }
}

// Another program puts a folder where the file is between the command's load
// and its save: the save fails, the folder stays as that program left it, no
// temporary file stays, and what the command saved before stays saved.
TEST_F(EngineOnBase, FileReplacedByAFolderBetweenTheLoadAndTheSave) {
  // Opening the temporary file of a save of `file` first moves the file
  // away and puts an empty folder in its place.
  struct FolderInPlaceEnv : EnvWrapper {
    FolderInPlaceEnv() : EnvWrapper(defaultEnv()) {}
    const TestBase* base = nullptr;
    std::string file;
    Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* out) override {
      if (path.find("/." + file + ".") != std::string::npos) {
        std::filesystem::rename(base->path(file), base->location() + "/moved");
        std::filesystem::create_directory(base->path(file));
      }
      return EnvWrapper::newWritableFile(path, out);
    }
  };
  for (const char* file : {"W1.Dat", "Words.Dat"}) {
    SetUp();
    FolderInPlaceEnv env;
    env.base = &base_;
    env.file = file;
    BaseFolder folder(base_.location(), env);
    testing::ShownDialogue transcript_(folder, random_);
    transcript_.say(cp("привет"));  // «Как дела?»: the next input is filed in W1.Dat
    testing::expectBaseFileError([&] { transcript_.say(cp("пока")); },
                                 BaseFileError::Kind::kSaveStream, "Failed to Save Stream", file);
    EXPECT_TRUE(std::filesystem::is_directory(base_.path(file))) << file;
    EXPECT_TRUE(std::filesystem::is_empty(base_.path(file))) << file;
    EXPECT_EQ(base_.entries(), testing::kBaseFiles) << file;
    EXPECT_EQ(transcript_.count(), 2u) << file;
    if (std::string(file) == "Words.Dat") {
      EXPECT_EQ(base_.folder().loadLines(kW1Dat), cpLines({"Отлично.", "пока"})) << "filed before";
    }
    std::filesystem::remove(base_.path(file));
    std::filesystem::remove(base_.location() + "/moved");
  }
}

// Another program changes a Base file while sobesednik-term waits for the
// next line. The next command reads the changed file, and its save keeps what
// the other program wrote: nothing of it is lost.
TEST(BaseFolderFault, ChangesByAnotherProgramBetweenTwoCommandsAreKept) {
  // Replaces one Windows-1251 letter of a saved file by another of the same
  // size, in place, and sets the file's times back as they were (as "cp -p"
  // or a restore from a backup do): only the change time tells.
  auto sameSizeInPlaceSameTime = [](TestBase& base, const std::string& file,
                                    const std::string& from, const std::string& to) {
    const std::string path = base.path(file);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    std::string bytes = base.raw(file);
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
  auto replaceByRename = [](TestBase& base, const std::string& file, const std::string& bytes) {
    base.writeRaw(file + ".new", bytes);
    std::filesystem::rename(base.path(file + ".new"), base.path(file));
  };
  struct Case {
    const char* name;
    std::function<void(TestBase&)> change;
    std::vector<std::string> w2After;     // W2.Dat after «что нового»
    std::vector<std::string> wordsAfter;  // Words.Dat after «что нового»
  } cases[] = {
      {"W2.Dat rewritten in place as plain text",
       [](TestBase& b) {
         b.writePlain("W2.Dat", cpLines({"Ага.", "как жизнь", "их строка"}));
       },
       {"Ага.", "как жизнь", "их строка", "что нового"},
       {"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНЬ^", "ЧТО НОВОГО^"}},
      {"W2.Dat: one letter, same size, times kept",
       [&](TestBase& b) { sameSizeInPlaceSameTime(b, "W2.Dat", "\\'fc", "\\'e8"); },
       {"Ага.", "как жизни", "что нового"},
       {"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНЬ^", "ЧТО НОВОГО^"}},
      {"W2.Dat replaced by a renamed file",
       [&](TestBase& b) {
         replaceByRename(b, "W2.Dat", writeRtfLines(cpLines({"Ага.", "иное"})));
       },
       {"Ага.", "иное", "что нового"},
       {"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНЬ^", "ЧТО НОВОГО^"}},
      {"Words.Dat: one letter, same size, times kept",
       [&](TestBase& b) { sameSizeInPlaceSameTime(b, "Words.Dat", "\\'dc^", "\\'c8^"); },
       {"Ага.", "как жизнь", "что нового"},
       {"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНИ^", "ЧТО НОВОГО^"}},
      {"Words.Dat replaced by a renamed file with one more key",
       [&](TestBase& b) {
         replaceByRename(
             b, "Words.Dat",
             writeRtfLines(cpLines({"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНЬ^", "КОТ^Мяу.;"})));
       },
       {"Ага.", "как жизнь", "что нового"},
       {"Фразы", "ПРИВЕТ^Здравствуй!;", "КАК ЖИЗНЬ^", "КОТ^Мяу.;", "ЧТО НОВОГО^"}},
  };
  for (const Case& c : cases) {
    TestBase base(TestBase::Where::kDisk);
    writeSmallBase(base);
    ChildProcess term(SOBESEDNIK_TERM, base.location());
    // «как жизнь» is filed in W2.Dat and adds its key: both files are saved
    // by the program, which remembers them as its own.
    ASSERT_TRUE(term.write("привет\nкак жизнь\n"));
    ASSERT_EQ(term.readLines(4), "Привет.\nЗдравствуй!\nКак жизнь.\nАга.\n") << c.name;
    // A person takes longer than the grain of the file times to type on.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    c.change(base);
    ASSERT_TRUE(term.write("что нового\n"));
    const ChildProcess::Result result = term.finish();
    EXPECT_EQ(result.err, kStatus) << c.name;
    EXPECT_TRUE(result.out.starts_with("Что нового.\n")) << c.name << ": " << result.out;
    EXPECT_EQ(base.lines("W2.Dat"), cpLines(c.w2After)) << c.name;
    EXPECT_EQ(base.lines("Words.Dat"), cpLines(c.wordsAfter)) << c.name;
  }
}

}  // namespace
}  // namespace sobesednik
