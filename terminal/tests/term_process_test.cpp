// Runs sobesednik-term as a process in a temporary folder with a Base folder
// made here, and checks its standard output, standard error and exit status.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base_file.h"
#include "child_process.h"
#include "cp1251.h"

namespace {

using sobesednik::testing::ChildProcess;

class TermTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "term-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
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
  void TearDown() override { std::filesystem::remove_all(folder_); }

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
  ChildProcess::Result run(const std::string& input) {
    ChildProcess process(SOBESEDNIK_TERM, folder_);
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
  EXPECT_EQ(result.err, "Cannot open file Base\\Words.Dat.\n");
  EXPECT_EQ(result.status, 1);
}

TEST_F(TermTest, StartupCountOfAnEmptyWordsDat) {
  writeBase("Words.Dat", {});
  const auto result = run("");
  EXPECT_EQ(result.err, "Загрузка окончена\nЗагружено фраз выученных программой: -1\n");
  EXPECT_EQ(result.status, 0);
}

TEST_F(TermTest, FailedCommandReportsAndGoesOn) {
  struct Case {
    const char* name;
    const char* file;  // removed, or made read-only
    bool readOnly;
    std::string input;
    std::string out;
    std::string error;
  } cases[] = {
      {"rude phrase without X.Dat", "X.Dat", false, "ты дура\nпривет\n", "Привет.\nКак дела?\n",
       "Cannot open file Base\\X.Dat.\n"},
      {"learning with a read-only Words.Dat", "Words.Dat", true, "привет\nпока\nпривет\n",
       "Привет.\nКак дела?\nПривет.\nТы повторяешься.\n", "Cannot create file Base\\Words.Dat.\n"},
  };
  for (const Case& c : cases) {
    freshBase();
    const auto path = folder_ / "Base" / c.file;
    if (c.readOnly)
      std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    else
      std::filesystem::remove(path);
    const auto result = run(c.input);
    EXPECT_EQ(result.out, c.out) << c.name;
    EXPECT_EQ(result.err, kStatus + c.error) << c.name;
    EXPECT_EQ(result.status, 0) << c.name;
  }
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

}  // namespace
