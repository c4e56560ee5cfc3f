/*
 * Tests readSources, writeBase and compareBase on sources written into a fresh temporary folder
 * for each test. Each test writes UTF-8 topic files, mostly with writeOthers for the five other
 * files. It then checks the key lines and their places, the bytes written, the compare messages or
 * the problems, in the order the code reports them.
 */
#include "base_sources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "expect_error.h"
#include "temporary_folder.h"

namespace sobesednik::base_tools {
namespace {

namespace fs = std::filesystem;
using testing::cp;

// `folder_` is declared before `src` and `base` because members are initialized in declaration
// order and both paths are built from it. The destructor removes the folder with all it holds.
class BaseSourcesTest : public ::testing::Test {
 protected:
  ~BaseSourcesTest() override { testing::removeTemporaryFolder(folder_); }

  // Makes parent folders so names like «files/W1.txt» work, and writes in binary so the "\n" or
  // "\r\n" given reaches the file unchanged.
  void write(const std::string& name, const std::string& utf8) {
    fs::create_directories((src / name).parent_path());
    std::ofstream(src / name, std::ios::binary) << utf8;
  }
  // readSources reports each of these five files that is missing. W1's blank line, Povtor's
  // comment and Pause's CR LF end check that each is dropped from or normalized in the Base files.
  void writeOthers() {
    write("files/W1.txt", "Думаю, да.\n\nМожет быть.\n");
    write("files/W2.txt", "Интересно.\n");
    write("files/Povtor.txt", "# повторы\nТы это уже говорил.\n");
    write("files/X.txt", "Давай без грубостей.\n");
    write("files/Pause.txt", "Ты где?\r\n");
  }
  std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string folder_ = testing::makeTemporaryFolder("base-sources");
  fs::path src = fs::path(folder_) / "base-src";
  fs::path base = fs::path(folder_) / "Base";
};

TEST_F(BaseSourcesTest, WordsDatTakesTheTiersInOrderThenFilesThenLines) {
  // 02-pets.txt is written first, yet 01-greet's tier-1 line comes before its own: files are taken
  // in name order within each tier, and tiers 1 to 4 in turn.
  write("02-pets.txt", "@tier 2\n КОТ ^Кот!;Мяу.;Котик.;\n@tier 1\nНЕ ЛЮБЛЮ КОТ^Жаль.;\n");
  write("01-greet.txt",
        "# приветствия\n\n@tier 3\nПРИВЕТ^Привет!;\n@tier 1\n ПОКА ^Пока!;\n@tier 4\nЭ^Э?;\n");
  writeOthers();
  const StarterBase sources = readSources(src);
  ASSERT_EQ(sources.problems, std::vector<std::string>());
  std::vector<std::string> lines, places;
  for (const SourceLine& line : sources.keyLines) {
    lines.push_back(line.text);
    places.push_back(line.where);
  }
  EXPECT_EQ(lines, testing::cpLines({" ПОКА ^Пока!;", "НЕ ЛЮБЛЮ КОТ^Жаль.;",
                                     " КОТ ^Кот!;Мяу.;Котик.;", "ПРИВЕТ^Привет!;", "Э^Э?;"}));
  EXPECT_EQ(places, (std::vector<std::string>{"01-greet.txt:6", "02-pets.txt:4", "02-pets.txt:2",
                                              "01-greet.txt:4", "01-greet.txt:8"}));

  writeBase(sources, base);
  EXPECT_EQ(read(base / "Words.Dat"),
            cp("Словарь Собеседника\r\n ПОКА ^Пока!;\r\nНЕ ЛЮБЛЮ КОТ^Жаль.;\r\n"
               " КОТ ^Кот!;Мяу.;Котик.;\r\nПРИВЕТ^Привет!;\r\nЭ^Э?;\r\n"));
  EXPECT_EQ(read(base / "W1.Dat"), cp("Думаю, да.\r\nМожет быть.\r\n"));
  EXPECT_EQ(read(base / "Povtor.Dat"), cp("Ты это уже говорил.\r\n"));
  EXPECT_EQ(read(base / "Pause.Dat"), cp("Ты где?\r\n"));
  // A base just written from the same sources compares equal.
  EXPECT_EQ(compareBase(sources, base), std::vector<std::string>());
}

// A key written with Ё stands for both spellings: its line is followed by the
// same line with each Ё of the key as Е; the replies keep their Ё.
TEST_F(BaseSourcesTest, AKeyWithYoAlsoGivesItsSpellingWithYe) {
  write("01-a.txt", "@tier 1\n ТЫ ЖИВЁШЬ^Живёт во мне код.;\n ЁЖ ^Ёжик!;\n ЕЖ^Еж.;\n");
  writeOthers();
  const StarterBase sources = readSources(src);
  ASSERT_EQ(sources.problems, std::vector<std::string>());
  std::vector<std::string> lines;
  for (const SourceLine& line : sources.keyLines) lines.push_back(line.text);
  // The existing « ЕЖ^Еж.;» line stays beside the twin « ЕЖ ^Ёжик!;»; nothing is merged.
  EXPECT_EQ(lines, (std::vector<std::string>{cp(" ТЫ ЖИВЁШЬ^Живёт во мне код.;"),
                                             cp(" ТЫ ЖИВЕШЬ^Живёт во мне код.;"), cp(" ЁЖ ^Ёжик!;"),
                                             cp(" ЕЖ ^Ёжик!;"), cp(" ЕЖ^Еж.;")}));
  // The twin shares the place of its original.
  EXPECT_EQ(sources.keyLines[1].where, "01-a.txt:2");
}

TEST_F(BaseSourcesTest, ComparingNamesTheFirstDifferingLineOfEachFile) {
  write("01-a.txt", "@tier 1\nДА^Да!;\nНЕТ^Нет!;\n");
  writeOthers();
  StarterBase sources = readSources(src);
  writeBase(sources, base);
  // Three changes give three entries, in baseFiles order; the unchanged W1, W2 and Povtor give
  // none.
  std::ofstream(base / "Words.Dat", std::ios::binary)
      << cp("Словарь Собеседника\r\nДА^Да!;\r\nНЕТ^Нет.;\r\n");
  std::ofstream(base / "X.Dat", std::ios::binary) << cp("Давай без грубостей.\n");
  fs::remove(base / "Pause.Dat");
  EXPECT_EQ(compareBase(sources, base),
            (std::vector<std::string>{
                "Words.Dat line 3: committed «НЕТ^Нет.;», the sources give «НЕТ^Нет!;»",
                "X.Dat line 2: the same lines, other line ends or encoding bytes",
                "Pause.Dat: missing in " + base.string()}));
}

TEST_F(BaseSourcesTest, ProblemsNameTheirPlace) {
  write("01-a.txt", "ДА^Да!;\n@tier 5\n@tier 1\nНЕТ\nНЕТ^Нет!;Нет\nЕЩЁ^Ещё 😀;\nОК^Ок.;\n");
  writeOthers();
  // Other files are read after all topic files, so their problems come last.
  fs::remove(src / "files" / "X.txt");
  const StarterBase sources = readSources(src);
  EXPECT_EQ(sources.problems, (std::vector<std::string>{
                                  "01-a.txt:1: a key line before any \"@tier N\"",
                                  "01-a.txt:2: not \"@tier N\", N from 1 to 4",
                                  "01-a.txt:4: no \"^\" after the key",
                                  "01-a.txt:5: the last reply is not ended by \";\"",
                                  "01-a.txt:6: a character Windows-1251 lacks: 😀",
                                  "files/X.txt: cannot be read",
                              }));
  // A line with a problem is dropped whole, so the Ё line gives no twin either.
  ASSERT_EQ(sources.keyLines.size(), 1u);
  EXPECT_EQ(sources.keyLines[0].text, cp("ОК^Ок.;"));
}

}  // namespace
}  // namespace sobesednik::base_tools
