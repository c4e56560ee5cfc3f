// The texts a person reads: the system's own kept byte for byte, the
// others built from their parts.
#include "texts.h"

#include <gtest/gtest.h>

#include "base_file_error.h"
#include "base_location.h"
#include "platform.h"
#include "teach.h"

namespace sobesednik {
namespace {

using Kind = BaseFileError::Kind;

// `text` with the paths in it as this system shows them: "/" turned into
// "\\" on Windows (the texts below hold "/" only in paths).
std::string shown(std::string text) {
  // The slashes are turned around only when the tests run on Windows.
  if (testing::kOnWindows)
    for (char& c : text)
      if (c == '/') c = '\\';
  return text;
}

// Without a path the message is the error's own text with a full stop added; a busy base ignores
// the name and gets its own sentence. teachFailed always adds the same second line.
TEST(TextsTest, ErrorMessagesEndWithAFullStop) {
  struct Case {
    Kind kind;
    const char* name;
    const char* message;
  } cases[] = {
      {Kind::kCannotOpen, "Base\\Words.Dat", "Cannot open file Base\\Words.Dat."},
      {Kind::kCannotCreate, "Base\\W1.Dat", "Cannot create file Base\\W1.Dat."},
      {Kind::kLoadStream, "Base\\X.Dat", "Failed to Load Stream."},
      {Kind::kSaveStream, "Base\\W2.Dat", "Failed to Save Stream."},
      {Kind::kBusy, "Base", "База занята другой программой. Повторите позже."},
  };
  for (const Case& c : cases) {
    // The shortest form: a kind and a name only, with no path and no cause.
    EXPECT_EQ(text::errorMessage(BaseFileError(c.kind, c.name)), c.message) << c.message;
    EXPECT_EQ(text::teachFailed(BaseFileError(c.kind, c.name)),
              std::string(c.message) + "\nОбучение не сохранено: файлы базы не изменены.")
        << c.message;
  }
}

// With a path and a cause, a second line gives the action, the whole path and the reason. A kOk
// cause gives "причина неизвестна".
TEST(TextsTest, ErrorMessageAddsWhatFailedAndWhyWithTheWholePath) {
  using Code = Status::Code;
  struct Case {
    Kind kind;
    const char* name;
    Code cause;
    const char* message;
  } cases[] = {
      {Kind::kCannotOpen, "Base\\Words.Dat", Code::kNotFound,
       "Cannot open file Base\\Words.Dat.\nНе удалось открыть /home/анна/Base/Words.Dat: нет "
       "такого файла."},
      {Kind::kLoadStream, "Base\\X.Dat", Code::kNoMemory,
       "Failed to Load Stream.\nНе удалось прочитать /home/анна/Base/X.Dat: не хватает памяти."},
      {Kind::kCannotCreate, "Base\\W1.Dat", Code::kPermissionDenied,
       "Cannot create file Base\\W1.Dat.\nНе удалось создать /home/анна/Base/W1.Dat: доступ "
       "запрещён."},
      {Kind::kSaveStream, "Base\\W2.Dat", Code::kNoSpace,
       "Failed to Save Stream.\nНе удалось записать /home/анна/Base/W2.Dat: на диске нет места."},
      {Kind::kSaveStream, "Base\\W2.Dat", Code::kOk,
       "Failed to Save Stream.\nНе удалось записать /home/анна/Base/W2.Dat: причина неизвестна."},
      {Kind::kUnfinishedCommit, "Base\\W1.Dat", Code::kNotAFile,
       "Failed to Save Stream.\nНе удалось завершить прерванную запись базы в "
       "/home/анна/Base/W1.Dat: это не файл. Устраните причину, и запись завершится при "
       "следующем запуске; либо удалите журнал /home/анна/Base/.commit, и файлы базы останутся "
       "как есть."},
  };
  for (const Case& c : cases) {
    std::string file(c.name);
    // The part after the backslash is joined to a fixed folder: "Base\\W1.Dat" becomes that folder
    // plus "/W1.Dat".
    file = "/home/анна/Base/" + file.substr(file.find('\\') + 1);
    const Status cause =
        c.cause == Code::kOk ? Status() : Status::failure(c.cause, file + ".tmp", "system text");
    EXPECT_EQ(text::errorMessage(BaseFileError(c.kind, c.name, file, cause)), shown(c.message))
        << c.message;
  }
}

TEST(TextsTest, ForeignJournalSaysWhereItWasFoundAndWhereItWent) {
  // A journal that was set aside is named at its new place.
  CutOffCommit::Foreign moved{"/home/анна/Base/.commit", "/home/анна/Base/.commit.not-ours", {}};
  EXPECT_EQ(
      text::foreignJournal(moved),
      shown("В папке базы найден чужой журнал записи /home/анна/Base/.commit: его записала не эта "
            "программа, или он повреждён. По нему ничего не сделано, файлы базы остались как "
            "есть; журнал отложен как /home/анна/Base/.commit.not-ours."));
  // An empty place to set it aside, with a failed move, gives the reason from the cause's code and
  // asks the person to delete the journal.
  CutOffCommit::Foreign stayed{
      "/home/анна/Base/.commit", "",
      Status::failure(Status::Code::kPermissionDenied, "/home/анна/Base", "denied")};
  EXPECT_EQ(
      text::foreignJournal(stayed),
      shown("В папке базы найден чужой журнал записи /home/анна/Base/.commit: его записала не эта "
            "программа, или он повреждён. По нему ничего не сделано, файлы базы остались как "
            "есть; отложить его не удалось (доступ запрещён), удалите его сами."));
}

TEST(TextsTest, TeachFilePathsAsTheSystemWritesThem) {
  // A drive-letter path also has its slashes turned on Windows.
  EXPECT_EQ(text::teachFileEmpty("C:/Документы/пусто.txt"),
            testing::kOnWindows ? "В файле C:\\Документы\\пусто.txt нет строк для обучения."
                                : "В файле C:/Документы/пусто.txt нет строк для обучения.");
  EXPECT_EQ(text::teachFileUnreadable("/tmp/нет.txt", "нет такого файла"),
            shown("Не удалось прочитать файл /tmp/нет.txt: нет такого файла."));
}

// Visible characters are shown as they are, including one outside the Basic Multilingual Plane. A
// line feed, DEL, a C1 control and the line separator are named by their code.
TEST(TextsTest, RefusedCharacterIsNamedOrGivenByItsCode) {
  EXPECT_EQ(text::refusedCharacter("é"), "Символ «é» не поддерживается");
  EXPECT_EQ(text::refusedCharacter("😀"), "Символ «😀» не поддерживается");
  EXPECT_EQ(text::refusedCharacter("\n"), "Символ «U+000A» не поддерживается");
  EXPECT_EQ(text::refusedCharacter("\x7f"), "Символ «U+007F» не поддерживается");
  EXPECT_EQ(text::refusedCharacter("\u0098"), "Символ «U+0098» не поддерживается");
  EXPECT_EQ(text::refusedCharacter("\u2028"), "Символ «U+2028» не поддерживается");
}

TEST(TextsTest, TeachSummaryCountsEveryStage) {
  TeachSummary summary;
  summary.said = 300;
  summary.byRepeat = 1;
  summary.byRudeness = 2;
  summary.byKeyword = 3;
  summary.byMemory = 294;
  summary.filedW1 = 10;
  summary.filedW2 = 20;
  summary.keysLearned = 220;
  summary.repliesAttached = 7;
  summary.learnedBefore = 775;
  summary.learnedAfter = 995;
  // Checks the comma decimal, 1.234 gives "1,23", and that the skipped count is the argument, not
  // a field of the summary.
  EXPECT_EQ(text::teachSummary(summary, 4, 1.234),
            (std::vector<std::string>{
                "Обучение окончено: строк взято 300, пропущено 4.",
                "Ответы: на повтор 1, на грубость 2, по ключу 3, из памяти 294.",
                "Записано в W1.Dat: 10, в W2.Dat: 20; новых ключей: 220, ответов добавлено: 7.",
                "Загружено фраз выученных программой: 995 (было 775). Время: 1,23 с.",
            }));
  // Both rates are rounded to whole numbers: 122323.4 gives 122323 and 7.9 gives 8.
  EXPECT_EQ(text::teachProgress(24501, 1000000, 122323.4, 7.9),
            "24501/1000000 строк, 122323 строк/с, осталось 8 с");
}

TEST(TextsTest, WhereTheBaseIs) {
  BaseLocation where;
  where.base = "/home/u/.local/share/sobesednik/Base";
  EXPECT_EQ(text::baseFolderNotice(where),
            shown("База фраз: /home/u/.local/share/sobesednik/Base"));
  where.made = true;
  where.starterBase = "/usr/share/sobesednik/Base";
  // The starter base is added in parentheses only once made is set.
  EXPECT_EQ(text::baseFolderNotice(where),
            shown("База фраз: /home/u/.local/share/sobesednik/Base (создана из "
                  "/usr/share/sobesednik/Base)"));
  using Error = BaseLocationError;
  const struct {
    Error error;
    std::string text;
  } errors[] = {
      {{Error::Kind::kNoDataFolder, "", {}},
       testing::kOnWindows
           ? "Негде создать базу фраз: папка данных программ пользователя (%APPDATA%) не найдена."
           : "Негде создать базу фраз: ни XDG_DATA_HOME, ни HOME не указывают папку."},
      {{Error::Kind::kNoStarterBase, "/usr/share/sobesednik/Base", {}},
       "Не найдена начальная база фраз /usr/share/sobesednik/Base."},
      {{Error::Kind::kNotAFolder, "/h/Base", {}}, "База фраз /h/Base — не папка."},
      {{Error::Kind::kCannotMake, "/h/Base",
        Status::failure(Status::Code::kNoSpace, "/h/Base/.Base.7.new/W1.Dat",
                        "No space left on device")},
       "Не удалось создать базу фраз /h/Base: на диске нет места."},
  };
  for (const auto& e : errors) EXPECT_EQ(text::baseLocationError(e.error), shown(e.text)) << e.text;
}

}  // namespace
}  // namespace sobesednik
