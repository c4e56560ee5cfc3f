// Runs sobesednik-term as a process in a temporary folder with a Base folder
// made here, and checks its standard output, standard error and exit status;
// then its command line, and where it finds its phrase base without a Base
// in the folder it starts in.
#include <stdlib.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base_file.h"
#include "child_process.h"
#include "cp1251.h"
#include "options.h"
#include "paths.h"
#include "platform.h"
#include "reply_blanks.h"
#include "temporary_folder.h"

namespace {

using sobesednik::testing::ChildProcess;
using sobesednik::testing::kOnWindows;

class TermTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = sobesednik::fsPath(sobesednik::testing::makeTemporaryFolder("term-test"));
    freshBase();
  }
  // A new Base folder with one line in every file but Words.Dat, so every
  // pick is certain.
  void freshBase() {
    std::filesystem::remove_all(folder_ / "Base");
    std::filesystem::create_directory(folder_ / "Base");
    writeBase("Words.Dat", {"Фразы", "КАК ДЕЛА?^"});
    writeBase("W1.Dat", {"Отлично."});
    writeBase("W2.Dat", {"Как дела?"});
    writeBase("Povtor.Dat", {"Ты повторяешься."});
    writeBase("X.Dat", {"Не груби."});
    writeBase("Pause.Dat", {"Скучно."});
  }
  void TearDown() override {
    sobesednik::testing::removeTemporaryFolder(sobesednik::pathText(folder_));
  }

  // Base/<file> as Windows-1251 text with CR LF; `lines` are UTF-8.
  void writeBase(const std::string& file, const std::vector<std::string>& lines) {
    std::ofstream out(folder_ / "Base" / file, std::ios::binary);
    for (const std::string& line : lines) out << *sobesednik::utf8ToCp1251(line) << "\r\n";
  }
  // Base/<file> as UTF-8 lines.
  std::vector<std::string> readBase(const std::string& file) {
    std::ifstream in(folder_ / "Base" / file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    std::vector<std::string> lines;
    for (const std::string& line : sobesednik::decodeBaseFile(content.str()))
      lines.push_back(sobesednik::cp1251ToUtf8(line));
    return lines;
  }
  ChildProcess::Result run(const std::string& input,
                           const std::vector<std::string>& arguments = {}) {
    ChildProcess process(SOBESEDNIK_TERM, folder_, {}, arguments);
    // A program whose startup fails ends without reading: then the write
    // fails, and the outputs tell the rest.
    (void)process.write(input);
    return process.finish();
  }

  const std::string kStatus =
      "Загрузка окончена\n"
      "Загружено фраз выученных программой: 1\n";
  std::filesystem::path folder_;
};

TEST_F(TermTest, DialogueLearnsAndAnswers) {
  const auto result =
      run("привет\n"
          "\n"
          "нормально\r\n"
          "нормально\n"
          "ты дура\n"
          "а у тебя как дела?");  // the last line has no line break
  EXPECT_EQ(result.out,
            "Привет.\nКак дела?\n"
            "Нормально.\nКак дела?\n"
            "Нормально.\nТы повторяешься.\n"
            "Ты дура.\nНе груби.\n"
            "А у тебя как дела?\nНормально.\n");
  EXPECT_EQ(result.err, kStatus);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(readBase("Words.Dat"),
            (std::vector<std::string>{"Фразы", "НОРМАЛЬНО^", "КАК ДЕЛА?^Нормально.;"}));
  EXPECT_EQ(readBase("W1.Dat"), (std::vector<std::string>{"Отлично.", "нормально"}));
  EXPECT_EQ(readBase("W2.Dat"), (std::vector<std::string>{"Как дела?"}));
}

// --why: each reply followed by where it came from, in the words of
// «Почему такой ответ?»; a whole-word key names the word it matched.
TEST_F(TermTest, WhyTellsWhereEachReplyCameFrom) {
  writeBase("Words.Dat", {"Фразы", " КОТ ^Мяу!;"});
  const auto result = run("скоты\nмой кот\nмой кот\n", {"--why"});
  EXPECT_EQ(result.out,
            "Скоты.\nКак дела?\n"
            "Ни одного ключа в вашей фразе нет, и это ответ из памяти: так человек когда-то "
            "ответил на утверждение собеседника (строка 1 файла W2.Dat).\n"
            "Мой кот.\nМяу!\n"
            "В вашей фразе есть ключ « КОТ » (в словах «кот»), и это один из ответов, "
            "выученных для него: строка 2 файла Words.Dat.\n"
            "Мой кот.\nТы повторяешься.\n"
            "Вы повторили свою прошлую фразу, и это замечание о повторе: строка 1 файла "
            "Povtor.Dat.\n");
  EXPECT_EQ(result.status, 0);
}

// Blanks filled from the system's clock, and a name learned by one program
// and known to the next on the same folder, kept in Name.Dat as plain text.
TEST_F(TermTest, ClockAndNameThroughTwoPrograms) {
  writeBase("Words.Dat",
            {"Фразы", "КОТОРЫЙ ЧАС^{время}, {день недели}, {дата} {год}.;",
             "МЕНЯ ЗОВУТ {ИМЯ}^Привет, {имя}!;", "КАК МЕНЯ ЗОВУТ^Ты {имя}.;Не знаю.;"});
  // The clock as the programs read it, before and after the run: a minute
  // may turn meanwhile.
  auto clockText = [](const sobesednik::LocalTime& time) {
    return sobesednik::cp1251ToUtf8(
        sobesednik::timeText(time) + ", " + std::string(sobesednik::weekdayText(time)) + ", " +
        sobesednik::dateText(time) + " " + std::to_string(time.year) + ".");
  };
  const std::string before = clockText(sobesednik::defaultEnv().localTime());
  const auto first = run("как меня зовут?\nменя зовут коля\nкак меня зовут?\nкоторый час\n");
  const std::string after = clockText(sobesednik::defaultEnv().localTime());
  const std::string dialogue =
      "Как меня зовут?\nНе знаю.\n"
      "Меня зовут коля.\nПривет, Коля!\n"
      "Как меня зовут?\nТы Коля.\n"
      "Который час.\n";
  EXPECT_TRUE(first.out == dialogue + before + "\n" || first.out == dialogue + after + "\n")
      << first.out << "\nexpected the clock at " << before << " or " << after;
  EXPECT_EQ(first.status, 0);
  std::ifstream name(folder_ / "Base" / "Name.Dat", std::ios::binary);
  std::ostringstream bytes;
  bytes << name.rdbuf();
  EXPECT_EQ(bytes.str(), *sobesednik::utf8ToCp1251("Коля\r\n"));

  const auto second = run("Как меня зовут?\n");
  EXPECT_EQ(second.out, "Как меня зовут?\nТы Коля.\n");
  EXPECT_EQ(second.err, "Загрузка окончена\nЗагружено фраз выученных программой: 3\n");
}

// A lone CR ends a line as an LF does, so no phrase, key or filed line ever
// holds one and every learned line reads back whole at the next start.
TEST_F(TermTest, LoneCrEndsALine) {
  const auto result = run("привет\rа\rб\r\n");
  EXPECT_EQ(result.out,
            "Привет.\nКак дела?\n"
            "А.\nКак дела?\n"
            "Б.\nКак дела?\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(readBase("Words.Dat"),
            (std::vector<std::string>{"Фразы", "А^", "Б^", "КАК ДЕЛА?^А.;Б.;"}));
  EXPECT_EQ(readBase("W1.Dat"), (std::vector<std::string>{"Отлично.", "а", "б"}));
  EXPECT_EQ(readBase("W2.Dat"), (std::vector<std::string>{"Как дела?"}));
  // The next start counts exactly the keys learned.
  const auto again = run("");
  EXPECT_EQ(again.err, "Загрузка окончена\nЗагружено фраз выученных программой: 3\n");
}

TEST_F(TermTest, ConversesLineByLineThroughPipes) {
  ChildProcess process(SOBESEDNIK_TERM, folder_);
  EXPECT_TRUE(process.write("привет\n"));
  EXPECT_EQ(process.readLines(2), "Привет.\nКак дела?\n");
  EXPECT_TRUE(process.write("нормально\n"));
  EXPECT_EQ(process.readLines(2), "Нормально.\nКак дела?\n");
  const auto result = process.finish();
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, kStatus);
  EXPECT_EQ(result.status, 0);
}

TEST_F(TermTest, EmptyInputAndSpaces) {
  struct Case {
    const char* name;
    std::string input;
    std::string out;
  } cases[] = {
      {"no input at all", "", ""},
      {"only empty lines", "\n\r\n\n", ""},
      {"a line of spaces is an input", "   \n", "   .\nКак дела?\n"},
  };
  for (const Case& c : cases) {
    const auto result = run(c.input);
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.err, kStatus) << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
  }
}

TEST_F(TermTest, StartupLoadFailure) {
  std::filesystem::remove(folder_ / "Base" / "Words.Dat");
  const auto result = run("привет\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Cannot open file Base\\Words.Dat.\nНе удалось открыть " +
                            sobesednik::testing::shownPaths(
                                sobesednik::pathText(folder_ / "Base" / "Words.Dat")) +
                            ": нет такого файла.\n");
  EXPECT_EQ(result.status, 1);
}

// --find prints where a text stands; --forget removes it as a reply and a
// memory line and prints what went; each ends with 1 and a message when
// there is nothing.
TEST_F(TermTest, FindAndForgetAText) {
  writeBase("Words.Dat", {"Фразы", "КАК ДЕЛА?^Пока.;Норм;", "ПОКА^"});
  writeBase("W1.Dat", {"Отлично.", "пока"});
  const std::string places =
      "Words.Dat:2: ответ «Пока.» у ключа «КАК ДЕЛА?»\n"
      "Words.Dat:3: ключ «ПОКА»\n"
      "W1.Dat:2: строка «пока»\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
    std::string err;
    int status;
  } cases[] = {
      {{"--find", "ПоК"}, places, "", 0},
      {{"--find", "трамвай"}, "", "«трамвай» в базе фраз нет.\n", 1},
      {{"--find", "日本"},
       "",
       "sobesednik-term: Символа «日» нет в кодировке Windows-1251: фраза не сказана.\n",
       2},
      {{"--forget=пока"},
       "Words.Dat:2: ответ «Пока.» у ключа «КАК ДЕЛА?»\nW1.Dat:2: строка «пока»\n",
       "",
       0},
      {{"--forget", "пока"},
       "",
       "Удалять нечего: «пока» нет ни среди ответов ключей, ни среди строк W1.Dat и W2.Dat.\n",
       1},
  };
  for (const Case& c : cases) {
    const auto result = run("", c.arguments);
    EXPECT_EQ(result.out, c.out) << c.arguments[0];
    EXPECT_EQ(result.err, c.err) << c.arguments[0];
    EXPECT_EQ(result.status, c.status) << c.arguments[0];
  }
  EXPECT_EQ(readBase("Words.Dat"), (std::vector<std::string>{"Фразы", "КАК ДЕЛА?^Норм;", "ПОКА^"}));
  EXPECT_EQ(readBase("W1.Dat"), std::vector<std::string>{"Отлично."});
}

TEST_F(TermTest, StartupCountOfAnEmptyWordsDat) {
  writeBase("Words.Dat", {});
  const auto result = run("");
  EXPECT_EQ(result.err, "Загрузка окончена\nЗагружено фраз выученных программой: -1\n");
  EXPECT_EQ(result.status, 0);
}

// A command that fails on a Base file is told and the conversation goes
// on; at its end the exit status tells that something failed. A Base file
// that is no regular file (a link to a device, a named pipe, as a base
// unpacked from an archive may hold) is refused at once, never waited on.
TEST_F(TermTest, FailedCommandReportsGoesOnAndEndsWithStatusOne) {
  enum class Make { kRemoved, kReadOnly, kLinkToDevice, kNamedPipe };
  struct Case {
    const char* name;
    const char* file;
    Make make;
    std::string input;
    std::string out;
    std::string error;  // "%s" stands for the file's whole path
  } cases[] = {
      {"rude phrase without X.Dat", "X.Dat", Make::kRemoved, "ты дура\nпривет\n",
       "Привет.\nКак дела?\n",
       "Cannot open file Base\\X.Dat.\nНе удалось открыть %s: нет такого файла.\n"},
      {"rude phrase with X.Dat a link to /dev/zero", "X.Dat", Make::kLinkToDevice,
       "ты дура\nпривет\n", "Привет.\nКак дела?\n",
       "Cannot open file Base\\X.Dat.\nНе удалось открыть %s: это не файл.\n"},
      {"rude phrase with X.Dat a named pipe", "X.Dat", Make::kNamedPipe, "ты дура\nпривет\n",
       "Привет.\nКак дела?\n",
       "Cannot open file Base\\X.Dat.\nНе удалось открыть %s: это не файл.\n"},
      // Last: on Windows a read-only file keeps the next case from
      // clearing the folder.
      {"learning with a read-only Words.Dat", "Words.Dat", Make::kReadOnly,
       "привет\nпока\nпривет\n", "Привет.\nКак дела?\nПривет.\nТы повторяешься.\n",
       "Cannot create file Base\\Words.Dat.\nНе удалось создать %s: доступ запрещён.\n"},
  };
  for (const Case& c : cases) {
    freshBase();
    const auto path = folder_ / "Base" / c.file;
    switch (c.make) {
      case Make::kRemoved:
        std::filesystem::remove(path);
        break;
      case Make::kReadOnly:
        std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
        break;
      case Make::kLinkToDevice:
      case Make::kNamedPipe:
#ifdef _WIN32
        continue;  // no such files on Windows
#else
        std::filesystem::remove(path);
        if (c.make == Make::kLinkToDevice)
          std::filesystem::create_symlink("/dev/zero", path);
        else
          ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << c.name;
        break;
#endif
    }
    const auto result = run(c.input);
    EXPECT_EQ(result.out, c.out) << c.name;
    std::string error = c.error;
    error.replace(error.find("%s"), 2, sobesednik::testing::shownPaths(sobesednik::pathText(path)));
    EXPECT_EQ(result.err, kStatus + error) << c.name;
    EXPECT_EQ(result.status, 1) << c.name;
  }
}

// A commit journal that names files outside the Base folder (a base received
// from someone else) is never acted on: it is set aside, the person is told
// where, and the conversation starts as usual.
TEST_F(TermTest, JournalOfAnotherProgramIsSetAsideAndTold) {
  std::ofstream(folder_ / "victim.txt", std::ios::binary) << "victim";
  const std::string base = sobesednik::pathText(folder_ / "Base");
  const std::string journal = "sobesednik commit 1\n" + sobesednik::pathText(folder_) +
                              "/victim.txt" + std::string(1, '\0') + sobesednik::pathText(folder_) +
                              "/moved.txt" + std::string(1, '\0') + "end\n";
  std::ofstream(folder_ / "Base" / ".commit", std::ios::binary) << journal;
  const auto result = run("привет\n");
  EXPECT_EQ(result.out, "Привет.\nКак дела?\n");
  EXPECT_EQ(result.err, sobesednik::testing::shownPaths(
                            "В папке базы найден чужой журнал записи " + base +
                            "/.commit: его записала не эта программа, или он повреждён. По нему "
                            "ничего не сделано, файлы базы остались как есть; журнал отложен "
                            "как " +
                            base + "/.commit.not-ours.\n") +
                            kStatus);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "victim.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "moved.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Base" / ".commit"));
  std::ifstream aside(folder_ / "Base" / ".commit.not-ours", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), journal);
}

TEST_F(TermTest, RefusesWhatWindows1251CannotHold) {
  struct Case {
    const char* name;
    std::string input;
    std::string error;
  } cases[] = {
      {"emoji", "привет 😀\n", "Символа «😀» нет в кодировке Windows-1251: фраза не сказана.\n"},
      {"Chinese", "你好\n", "Символа «你» нет в кодировке Windows-1251: фраза не сказана.\n"},
      {"invalid UTF-8", "\xEF\xF0\xE8\n", "Строка не в кодировке UTF-8: фраза не сказана.\n"},
  };
  for (const Case& c : cases) {
    const auto result = run(c.input + "привет\n");
    EXPECT_EQ(result.out, "Привет.\nКак дела?\n") << c.name << ": the next line is said";
    EXPECT_EQ(result.err, kStatus + c.error) << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(readBase("W2.Dat"), (std::vector<std::string>{"Как дела?"})) << c.name;
  }
}

// A Base folder under a Cyrillic name, given with --base: found, read and
// written, and the conversation goes through the pipes in UTF-8 both ways.
TEST_F(TermTest, CyrillicBaseFolderGivenOnTheCommandLine) {
  const std::string place = sobesednik::pathText(folder_) + "/Собеседник и база";
  std::filesystem::create_directory(sobesednik::fsPath(place));
  std::filesystem::rename(folder_ / "Base", sobesednik::fsPath(place + "/Base"));
  std::filesystem::create_directory(folder_ / "Base");  // not the one to use
  const auto result = run("привет\nёжик\n", {"--base", place});
  EXPECT_EQ(result.out, "Привет.\nКак дела?\nЁжик.\nКак дела?\n");
  EXPECT_EQ(result.err,
            sobesednik::testing::shownPaths("База фраз: " + place + "/Base\n") + kStatus);
  EXPECT_EQ(result.status, 0);
  std::ifstream words(sobesednik::fsPath(place + "/Base/Words.Dat"), std::ios::binary);
  std::ostringstream content;
  content << words.rdbuf();
  const std::vector<std::string> lines = sobesednik::decodeBaseFile(content.str());
  EXPECT_NE(std::find(lines.begin(), lines.end(), *sobesednik::utf8ToCp1251("ЁЖИК^")), lines.end())
      << "the key learned in the Cyrillic folder";
}

// A text that cannot be read ends the teach before it starts, with the
// system's reason, and no Base file changes.
TEST_F(TermTest, TeachOfATextThatCannotBeRead) {
  struct Case {
    const char* file;
    std::string error;
  } cases[] = {
      {"missing.txt", "Не удалось прочитать файл missing.txt: " +
                          std::string(kOnWindows ? "Файл не найден" : "No such file or directory") +
                          ".\n"},
      {"Base", "Не удалось прочитать файл Base: " +
                   std::string(kOnWindows ? "Доступ запрещён" : "Is a directory") + ".\n"},
  };
  for (const Case& c : cases) {
    ChildProcess process(SOBESEDNIK_TERM, folder_, {}, {"--teach", c.file});
    const auto result = process.finish();
    EXPECT_EQ(result.out, "") << c.file;
    EXPECT_EQ(result.err, c.error) << c.file;
    EXPECT_EQ(result.status, 1) << c.file;
    EXPECT_EQ(readBase("Words.Dat"), (std::vector<std::string>{"Фразы", "КАК ДЕЛА?^"})) << c.file;
  }
}

// The command line, and the phrase base chosen without a Base in the folder
// the program starts in. Each run gets XDG_DATA_HOME and HOME of its own, in
// a temporary folder, and starts in its empty folder "work".
class TermPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (sobesednik::testing::kOnWindows)
      GTEST_SKIP() << "each run needs an environment of its own, which only a POSIX child "
                      "process is given here; on Windows the base's places are tested in "
                      "base_location_test and by the zip's check in scripts/package-windows";
    root_ = sobesednik::fsPath(sobesednik::testing::makeTemporaryFolder("term-place"));
    std::filesystem::create_directory(root_ / "work");
    std::filesystem::create_directory(root_ / "home");
  }
  void TearDown() override {
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }

  // Runs the program in `folder` (relative to the root) with `arguments`;
  // `xdgDataHome` empty leaves XDG_DATA_HOME unset.
  ChildProcess::Result run(const std::vector<std::string>& arguments, const std::string& input = "",
                           const std::string& xdgDataHome = "data",
                           const std::string& folder = "work") {
    const std::string xdg = xdgDataHome.empty() ? "" : (root_ / xdgDataHome).string();
    const std::string home = (root_ / "home").string();
    ChildProcess process(
        SOBESEDNIK_TERM, root_ / folder,
        [&] {
          return sobesednik::testing::setVariable("XDG_DATA_HOME", xdg.c_str()) &&
                 sobesednik::testing::setVariable("HOME", home.c_str());
        },
        arguments);
    (void)process.write(input);
    return process.finish();
  }

  // The names below `relative`, sorted, each with its path from there.
  std::vector<std::string> everything(const std::string& relative) const {
    std::vector<std::string> names;
    const std::filesystem::path top = root_ / relative;
    if (!std::filesystem::exists(top)) return names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top))
      names.push_back(std::filesystem::relative(entry.path(), top).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  // A Base folder at `relative` with one line in every file, answering
  // every statement with `answer`.
  void writeBase(const std::string& relative, const std::string& answer) {
    const std::filesystem::path base = root_ / relative;
    std::filesystem::create_directories(base);
    auto write = [&](const char* file, const std::vector<std::string>& lines) {
      std::ofstream out(base / file, std::ios::binary);
      for (const std::string& line : lines) out << *sobesednik::utf8ToCp1251(line) << "\r\n";
    };
    write("Words.Dat", {"Фразы"});
    write("W1.Dat", {answer});
    write("W2.Dat", {answer});
    write("Povtor.Dat", {"Ты повторяешься."});
    write("X.Dat", {"Не груби."});
    write("Pause.Dat", {"Скучно."});
  }

  std::string at(const std::string& relative) const { return (root_ / relative).string(); }

  const std::string kStatus = "Загрузка окончена\nЗагружено фраз выученных программой: ";
  std::filesystem::path root_;
};

TEST_F(TermPlaceTest, HelpAndVersionGoToStandardOutput) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  } cases[] = {
      {{"--help"}, sobesednik::helpText()},
      {{"--he", "--bogus"}, sobesednik::helpText()},
      {{"--version"}, sobesednik::versionText()},
  };
  for (const Case& c : cases) {
    const auto result = run(c.arguments, "привет\n");
    EXPECT_EQ(result.out, c.out) << c.arguments[0];
    EXPECT_EQ(result.err, "") << c.arguments[0];
    EXPECT_EQ(result.status, 0) << c.arguments[0];
    EXPECT_EQ(everything(""), (std::vector<std::string>{"home", "work"}))
        << c.arguments[0] << ": no base is made";
  }
}

TEST_F(TermPlaceTest, WrongCommandLineIsOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "неизвестный параметр «--bogus»"},
      {{"--base"}, "параметру «--base» нужен аргумент"},
      {{"Base"}, "лишний аргумент «Base»"},
  };
  for (const Case& c : cases) {
    const auto result = run(c.arguments, "привет\n");
    EXPECT_EQ(result.out, "") << c.arguments[0];
    EXPECT_EQ(result.err, "sobesednik-term: " + c.error + "; подробнее: sobesednik-term --help\n")
        << c.arguments[0];
    EXPECT_EQ(result.status, 2) << c.arguments[0];
    EXPECT_EQ(everything(""), (std::vector<std::string>{"home", "work"})) << c.arguments[0];
  }
}

// --base names a folder that holds Base or the Base folder itself; it wins
// over a Base in the current folder; the folder is named on standard error
// when it is not the current folder's.
TEST_F(TermPlaceTest, BaseGivenOnTheCommandLine) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string out;
    std::string notice;  // "" for none
  } cases[] = {
      {"the folder that holds Base",
       {"--base", at("other")},
       "Привет.\nЧужая база.\n",
       "База фраз: " + at("other/Base") + "\n"},
      {"the Base folder itself",
       {"--base=" + at("other/Base")},
       "Привет.\nЧужая база.\n",
       "База фраз: " + at("other/Base") + "\n"},
      {"relative",
       {"--base", "../other"},
       "Привет.\nЧужая база.\n",
       "База фраз: " + at("other/Base") + "\n"},
      {"the current folder", {"--base", "."}, "Привет.\nСвоя база.\n", ""},
  };
  for (const Case& c : cases) {
    writeBase("work/Base", "Своя база.");
    writeBase("other/Base", "Чужая база.");
    const auto result = run(c.arguments, "привет\n");
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.err, c.notice + kStatus + "0\n") << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_FALSE(std::filesystem::exists(root_ / "data")) << c.name << ": no per-user base";
  }
}

// A folder without Base given on the command line fails as the current
// folder without Base always did, and nothing is made.
TEST_F(TermPlaceTest, GivenFolderWithoutBaseFailsAtTheStartupLoad) {
  const auto result = run({"--base", at("home")}, "привет\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "База фраз: " + at("home/Base") +
                            "\nCannot open file Base\\Words.Dat.\nНе удалось открыть " +
                            at("home/Base/Words.Dat") + ": нет такого файла.\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(everything(""), (std::vector<std::string>{"home", "work"}));
}

// Started in a folder without Base, the program makes the per-user base from
// the checkout's starter base (it runs from the build tree), says so once,
// learns there, and finds it again at the next start; the folder it started
// in stays empty.
TEST_F(TermPlaceTest, PerUserBaseIsMadeFromTheStarterBaseAndKept) {
#ifndef SOBESEDNIK_STARTER_BASE_FROM_CHECKOUT
  GTEST_SKIP() << "built without the checkout's starter base";
#endif
  struct Case {
    const char* name;
    std::string xdgDataHome;
    std::string base;
  } cases[] = {
      {"XDG_DATA_HOME set", "data", "data/sobesednik/Base"},
      {"XDG_DATA_HOME unset", "", "home/.local/share/sobesednik/Base"},
  };
  const std::filesystem::path starter = SOBESEDNIK_DATA_DIR "/Base";
  for (const Case& c : cases) {
    const auto first = run({}, "привет\nзюзюкалка\n", c.xdgDataHome);
    EXPECT_EQ(first.status, 0) << c.name;
    EXPECT_TRUE(first.err.starts_with("База фраз: " + at(c.base) + " (создана из " +
                                      starter.string() + ")\n" + kStatus))
        << c.name << ": " << first.err;
    EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 4) << c.name << first.out;
    EXPECT_EQ(everything("work"), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(everything(c.base), (std::vector<std::string>{"Pause.Dat", "Povtor.Dat", "W1.Dat",
                                                            "W2.Dat", "Words.Dat", "X.Dat"}))
        << c.name;
    for (const char* file : {"Pause.Dat", "Povtor.Dat", "X.Dat"})
      EXPECT_EQ(bytesOf(root_ / c.base / file), bytesOf(starter / file)) << c.name << file;
    // «зюзюкалка» was learned: Words.Dat is saved, as RTF.
    EXPECT_TRUE(bytesOf(root_ / c.base / "Words.Dat").starts_with("{\\rtf1")) << c.name;

    const auto second = run({}, "", c.xdgDataHome);
    EXPECT_EQ(second.err.substr(0, second.err.find('\n') + 1), "База фраз: " + at(c.base) + "\n")
        << c.name;
    EXPECT_EQ(second.status, 0) << c.name;
  }
}

// A Base in the current folder is used whatever it holds, and no per-user
// base is made.
TEST_F(TermPlaceTest, BaseInTheCurrentFolderIsUsedWhateverItHolds) {
  std::filesystem::create_directory(root_ / "work" / "base");
  const auto result = run({}, "привет\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Cannot open file Base\\Words.Dat.\nНе удалось открыть " +
                            at("work/base/Words.Dat") + ": нет такого файла.\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(std::filesystem::exists(root_ / "data"));
}

TEST_F(TermPlaceTest, PerUserBaseThatCannotBeMade) {
  std::ofstream(root_ / "data") << "a file where the data folder should be";
  const auto result = run({}, "привет\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Не удалось создать базу фраз " + at("data/sobesednik/Base") +
                            ": на пути к нему не папка.\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(everything("work"), std::vector<std::string>{});
}

}  // namespace
