/*
 * Builds every text the program shows, from menu and button labels to notices and error messages,
 * as UTF-8 Russian. Lines taken from the base arrive in Windows-1251 and pass through cp1251ToUtf8
 * before they join a message, and paths pass through shownPath, so they appear as the system
 * writes them. A Status code becomes its reason phrase through failureReason, which errorMessage,
 * foreignJournal and baseLocationError share. The functions keep no state and can be called in any
 * order; the tests hold the system's own texts to the byte.
 */
#include "texts.h"

#include <cstdio>

#include "base_file_error.h"
#include "base_location.h"
#include "commit_journal.h"
#include "cp1251.h"
#include "forget_lesson.h"
#include "keyword_scan.h"
#include "lesson.h"
#include "never_again.h"
#include "paths.h"
#include "phrase_search.h"
#include "reply_origin.h"
#include "teach.h"

namespace sobesednik::text {
namespace {

std::string number(std::size_t n) {
  return std::to_string(n);
}

// The code point of `utf8` when it is exactly one character, else -1.
long singleCodePoint(std::string_view utf8) {
  // An empty string is no character, so shownCharacter shows it as it is.
  if (utf8.empty()) return -1;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char lead = byte(0);
  // The lead byte gives the sequence length: below 0x80 one byte, from 0xF0 four, from 0xE0 three,
  // otherwise two.
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // More or fewer bytes than the lead promises means several characters or a cut one, so -1 is
  // returned and the text is shown unchanged.
  if (utf8.size() != length) return -1;
  if (length == 1) return lead;
  // 0x7F shifted right by the length keeps the lead's payload bits. For "é" (C3 A9): the mask is
  // 0x1F, so 0xC3 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  long code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (byte(i) & 0x3F);
  return code;
}

// A character that would not show (a control character, a line or paragraph
// separator) is named by its code.
std::string shownCharacter(std::string_view utf8) {
  const long code = singleCodePoint(utf8);
  // The C0 controls, DEL with the C1 controls 0x7F–0x9F, and U+2028 and U+2029 count as invisible.
  // -1 matches none of these, so a string of several characters is shown as it is.
  const bool invisible = (code >= 0 && code < 0x20) || (code >= 0x7F && code <= 0x9F) ||
                         code == 0x2028 || code == 0x2029;
  if (!invisible) return std::string(utf8);
  char name[16];
  // %04lX pads to at least four upper-case hex digits: a line feed gives "U+000A", 0x98 gives
  // "U+0098".
  std::snprintf(name, sizeof name, "U+%04lX", code);
  return name;
}

// `value` with `decimals` digits after the Russian decimal comma: «0,36».
std::string decimal(double value, int decimals) {
  char text[64];
  // snprintf rounds to the given number of digits; 1.234 with two decimals gives "1.23", and the
  // point then becomes a comma: "1,23".
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string result = text;
  // Only the first point is replaced, and the formatted number has at most one. Where the text
  // holds no point, it is returned unchanged.
  if (const std::size_t point = result.find('.'); point != std::string::npos) result[point] = ',';
  return result;
}

// "W1.Dat" of "Base\\W1.Dat".
std::string fileName(std::string_view file) {
  // With no backslash, find returns npos and npos + 1 wraps to 0, so the whole name is returned.
  return std::string(file.substr(file.find('\\') + 1));
}

}  // namespace

std::string_view caption() {
  return "Разработчик: Лагунов Ефим. v1.00";
}
std::string_view applicationTitle() {
  return "Собеседник";
}
std::string_view sayButton() {
  return "Сказать";
}
std::string_view sayButtonTip() {
  return "Enter или Del";
}
std::string_view systemMenu() {
  return "&Система";
}
std::string_view newDialogueItem() {
  return "&Новый диалог";
}
std::string_view teachItem() {
  return "&Обучить из файла…";
}
std::string_view exitItem() {
  return "В&ыход";
}
std::string_view editMenu() {
  return "&Правка";
}
std::string_view forgetLessonItem() {
  return "&Забыть последний урок";
}
std::string_view baseWindowItem() {
  return "&База фраз…";
}
std::string_view whyLastReplyItem() {
  return "&Почему такой ответ?";
}
std::string_view neverAgainLastReplyItem() {
  return "Больше так &не отвечать";
}
// Each menu pairs its title with its items in the order they appear. The letter after "&" in a
// label is the access key, as the toolkits commonly read it.
std::vector<Menu> windowMenus() {
  return {
      {systemMenu(), {newDialogueItem(), teachItem(), exitItem()}},
      {editMenu(),
       {forgetLessonItem(), whyLastReplyItem(), neverAgainLastReplyItem(), baseWindowItem()}},
  };
}

std::string_view loading() {
  return "Идёт загрузка подождите...";
}
std::string_view loaded() {
  return "Загрузка окончена";
}
// The count is signed, so a caller may pass a count it has computed by subtraction.
std::string learned(long long count) {
  return "Загружено фраз выученных программой: " + std::to_string(count);
}

// Turns a Status code into the reason that follows a colon in a message.
std::string_view failureReason(const Status& status) {
  using Code = Status::Code;
  switch (status.code()) {
    case Code::kOk:
      // kOk means no cause was recorded, so the reason is unknown.
      return "причина неизвестна";
    case Code::kNotFound:
      return "нет такого файла";
    case Code::kNotAFolder:
      return "на пути к нему не папка";
    case Code::kNotAFile:
      return "это не файл";
    case Code::kPermissionDenied:
      return "доступ запрещён";
    case Code::kAlreadyExists:
      return "такой файл уже есть";
    case Code::kNotEmpty:
      return "папка не пуста";
    case Code::kNoSpace:
      return "на диске нет места";
    case Code::kNoMemory:
      return "не хватает памяти";
    case Code::kBusy:
      return "занят другой программой";
    case Code::kInvalidArgument:
      return "недопустимая операция";
    case Code::kIoError:
      return "ошибка ввода-вывода";
  }
  // Reached only for a value outside the listed codes; it falls back to the I/O error text.
  return "ошибка ввода-вывода";
}

// A busy base gets one fixed sentence. Otherwise the error's own text, stored in Windows-1251,
// becomes the first line with a full stop added. A second line naming the action, the whole path
// and the reason follows only when the error carries a path.
std::string errorMessage(const BaseFileError& error) {
  using Kind = BaseFileError::Kind;
  if (error.kind() == Kind::kBusy) return "База занята другой программой. Повторите позже.";
  std::string message = cp1251ToUtf8(error.what()) + ".";
  if (error.path().empty()) return message;
  // An unfinished commit tells the reader both ways out: remove the cause so the next start
  // completes the write, or delete the commit journal.
  if (error.kind() == Kind::kUnfinishedCommit)
    return message + "\nНе удалось завершить прерванную запись базы в " + shownPath(error.path()) +
           ": " + std::string(failureReason(error.cause())) +
           ". Устраните причину, и запись завершится при следующем запуске; либо удалите журнал " +
           shownPath(commitJournalPath(folderOf(error.path()))) +
           ", и файлы базы останутся как есть.";
  std::string_view failed;
  switch (error.kind()) {
    case Kind::kCannotOpen:
      failed = "Не удалось открыть ";
      break;
    case Kind::kLoadStream:
      failed = "Не удалось прочитать ";
      break;
    case Kind::kCannotCreate:
      failed = "Не удалось создать ";
      break;
    case Kind::kSaveStream:
    // kBusy and kUnfinishedCommit have already returned above; they are listed only so that the
    // switch covers every kind.
    case Kind::kBusy:
    case Kind::kUnfinishedCommit:
      failed = "Не удалось записать ";
      break;
  }
  message += '\n';
  message += failed;
  message += shownPath(error.path());
  message += ": ";
  message += failureReason(error.cause());
  message += '.';
  return message;
}

std::string foreignJournal(const CutOffCommit::Foreign& journal) {
  std::string notice = "В папке базы найден чужой журнал записи " + shownPath(journal.journal) +
                       ": его записала не эта программа, или он повреждён. По нему ничего не "
                       "сделано, файлы базы остались как есть; ";
  // An empty asideAs means the journal could not be moved, so the reason from moveFailure is given
  // and the person is asked to delete it.
  if (!journal.asideAs.empty())
    return notice + "журнал отложен как " + shownPath(journal.asideAs) + ".";
  return notice + "отложить его не удалось (" + std::string(failureReason(journal.moveFailure)) +
         "), удалите его сами.";
}

// Unlike lineCharacterMissing, this passes the character through shownCharacter, so an invisible
// one is named by its code.
std::string refusedCharacter(std::string_view character) {
  return "Символ «" + shownCharacter(character) + "» не поддерживается";
}
std::string lineNotUtf8() {
  return "Строка не в кодировке UTF-8: фраза не сказана.";
}
std::string lineCharacterMissing(std::string_view character) {
  return "Символа «" + std::string(character) + "» нет в кодировке Windows-1251: фраза не сказана.";
}

std::string baseFolderNotice(const BaseLocation& where) {
  std::string notice = "База фраз: " + shownPath(where.base);
  // The starter base is mentioned only when the base folder was made from it at this start.
  if (where.made) notice += " (создана из " + shownPath(where.starterBase) + ")";
  return notice;
}

std::string baseLocationError(const BaseLocationError& error) {
  using Kind = BaseLocationError::Kind;
  switch (error.kind) {
    case Kind::kNoDataFolder:
#ifdef _WIN32
      return "Негде создать базу фраз: папка данных программ пользователя (%APPDATA%) не найдена.";
#else
      return "Негде создать базу фраз: ни XDG_DATA_HOME, ни HOME не указывают папку.";
#endif
    case Kind::kNoStarterBase:
      return "Не найдена начальная база фраз " + shownPath(error.path) + ".";
    case Kind::kNotAFolder:
      return "База фраз " + shownPath(error.path) + " — не папка.";
    case Kind::kCannotMake:
      // The path shown is the base folder from the error, not the path inside the cause; only the
      // cause's code is used, as its reason.
      return "Не удалось создать базу фраз " + shownPath(error.path) + ": " +
             std::string(failureReason(error.cause)) + ".";
  }
  // Reached only for a kind outside the enumeration.
  return {};
}

std::string_view teachDialogTitle() {
  return "Обучить из файла";
}
std::string_view teachFileFilter() {
  // Filters are separated by ";;", each a title followed by its patterns in parentheses.
  return "Текстовые файлы (*.txt);;Все файлы (*)";
}
std::string_view teachProgressLabel() {
  return "Обучение из файла...";
}
std::string_view cancelButton() {
  return "Отмена";
}
std::string teachFileUnreadable(std::string_view path, std::string_view reason) {
  return "Не удалось прочитать файл " + shownPath(path) + ": " + std::string(reason) + ".";
}
std::string teachFileEmpty(std::string_view path) {
  return "В файле " + shownPath(path) + " нет строк для обучения.";
}

std::string teachLineNotUtf8(std::size_t line) {
  return "Строка " + number(line) + ": не в кодировке UTF-8, пропущена.";
}
std::string teachLineCharacterMissing(std::size_t line, std::string_view character) {
  return "Строка " + number(line) + ": символа «" + std::string(character) +
         "» нет в кодировке Windows-1251, пропущена.";
}

// %.0f rounds both rates to whole numbers: 122323.4 lines per second gives 122323, and 7.9 seconds
// left gives 8.
std::string teachProgress(std::size_t done, std::size_t total, double linesPerSecond,
                          double secondsLeft) {
  char text[160];
  std::snprintf(text, sizeof text, "%zu/%zu строк, %.0f строк/с, осталось %.0f с", done, total,
                linesPerSecond, secondsLeft);
  return text;
}

// Returns the four lines of the summary box in order. The skipped count comes from the caller
// because the summary does not hold it. The time has two decimals after a comma: 1.234 gives
// "1,23".
std::vector<std::string> teachSummary(const TeachSummary& s, std::size_t skipped, double seconds) {
  const std::string time = decimal(seconds, 2);
  return {
      "Обучение окончено: строк взято " + number(s.said) + ", пропущено " + number(skipped) + ".",
      "Ответы: на повтор " + number(s.byRepeat) + ", на грубость " + number(s.byRudeness) +
          ", по ключу " + number(s.byKeyword) + ", из памяти " + number(s.byMemory) + ".",
      "Записано в W1.Dat: " + number(s.filedW1) + ", в W2.Dat: " + number(s.filedW2) +
          "; новых ключей: " + number(s.keysLearned) +
          ", ответов добавлено: " + number(s.repliesAttached) + ".",
      "Загружено фраз выученных программой: " + std::to_string(s.learnedAfter) + " (было " +
          std::to_string(s.learnedBefore) + "). Время: " + time + " с.",
  };
}

std::string teachInterrupted() {
  return "Обучение прервано: файлы базы не изменены.";
}
std::string teachCancelled() {
  return "Обучение отменено: файлы базы не изменены.";
}
std::string teachFailed(const BaseFileError& error) {
  return errorMessage(error) + "\nОбучение не сохранено: файлы базы не изменены.";
}
// The reason is expected without a closing full stop; one is added before the second sentence.
std::string teachFailed(std::string_view reason) {
  return std::string(reason) + ". Обучение не сохранено: файлы базы не изменены.";
}

std::string nothingToForget() {
  return "Забывать нечего: эти фразы ничему не научили.";
}

// Builds the notice after a lesson is forgotten: what was said, then whatever the base no longer
// held, then the key kept or the name restored or forgotten, and finally how many phrases without
// a lesson were passed over.
std::string lessonForgotten(const Lesson& lesson, std::string_view phrase,
                            const ForgetOutcome& outcome, std::size_t passedOver) {
  std::string notice = "Урок фразы «" + cp1251ToUtf8(phrase) + "» забыт.";
  // The new key line without its "^".
  const std::string key =
      cp1251ToUtf8(std::string_view(lesson.keyLine)
                       .substr(0, lesson.keyLine.empty() ? 0 : lesson.keyLine.size() - 1));
  std::vector<std::string> gone;
  if (outcome.filedLineMissing)
    gone.push_back("строки «" + cp1251ToUtf8(lesson.filedLine) + "» в " + fileName(lesson.filedIn));
  if (outcome.keyMissing) gone.push_back("ключа «" + key + "»");
  if (outcome.replyMissing)
    gone.push_back("ответа «" +
                   cp1251ToUtf8(lesson.attachedReply.substr(0, lesson.attachedReply.size() - 1)) +
                   "» у ключа «" + cp1251ToUtf8(lesson.attachedKey) + "»");
  if (outcome.nameMissing) gone.push_back("имени «" + cp1251ToUtf8(lesson.nameLearned) + "»");
  // The missing parts form one sentence: the first gets the opening words, the rest are joined
  // with ", ", and the last gets the full stop. Two parts A and B give " В базе уже не было A, B."
  for (std::size_t i = 0; i < gone.size(); ++i)
    notice +=
        (i == 0 ? " В базе уже не было " : ", ") + gone[i] + (i + 1 == gone.size() ? "." : "");
  if (outcome.keyKept) notice += " Ключ «" + key + "» оставлен: у него уже есть ответы.";
  if (outcome.nameGone)
    notice += lesson.nameBefore ? " Имя снова «" + cp1251ToUtf8(*lesson.nameBefore) + "»."
                                : " Имя «" + cp1251ToUtf8(lesson.nameLearned) + "» забыто.";
  // The count is added only when some phrases were passed over.
  if (passedOver > 0) notice += " Пропущено фраз без урока: " + number(passedOver) + ".";
  return notice;
}

namespace {

// «строка 3 файла W1.Dat»
std::string placeOf(const ReplyOrigin& origin) {
  // Line numbers are kept from zero and shown from one. whyReply calls this only after checking
  // that the line is set.
  return "строка " + number(*origin.line + 1) + " файла " + fileName(origin.file);
}

// What filled the blanks of a key's reply, and where the name came from:
// « Пропуск «{время}» заполнен так: «22:05».»
std::string blanksFilled(const ReplyOrigin& origin) {
  std::string told;
  for (const FilledBlank& filled : origin.blanks) {
    told += " Пропуск «" + cp1251ToUtf8(filled.blank) + "» заполнен так: «" +
            cp1251ToUtf8(filled.text) + "»";
    // Only the name blank has a source worth naming; every other blank is filled from the
    // computer's clock.
    if (filled.blank != kNameBlank) {
      told += ", по часам компьютера.";
      continue;
    }
    // An empty nameFrom means the name was not given in this conversation but read from Name.Dat.
    told += origin.nameFrom.empty()
                ? ": это имя записано в файле Name.Dat."
                : ": так вы назвались во фразе «" + cp1251ToUtf8(origin.nameFrom) + "».";
  }
  return told;
}

}  // namespace

std::string whyReply(const ReplyOrigin& origin, std::string_view input) {
  // No file means nothing chose the reply. A file with no line chosen means that file was empty.
  if (origin.file.empty()) return "Ответ ниоткуда не взят.";
  if (!origin.line) return "Файл " + fileName(origin.file) + " пуст, поэтому ответ пустой.";
  switch (origin.source) {
    case ReplySource::kRepeat:
      return "Вы повторили свою прошлую фразу, и это замечание о повторе: " + placeOf(origin) + ".";
    case ReplySource::kRudeness:
      return "В вашей фразе грубое слово, и это упрёк за грубость: " + placeOf(origin) + ".";
    case ReplySource::kKeyword: {
      // heldLength of 0 falls back to the key's own length. When keyAt lies past the end of the
      // input, the key itself stands in for the words it matched.
      const std::size_t length = origin.heldLength > 0 ? origin.heldLength : origin.key.size();
      const std::string held = origin.keyAt < input.size()
                                   ? std::string(input.substr(origin.keyAt, length))
                                   : origin.key;
      return "В вашей фразе есть ключ «" + cp1251ToUtf8(origin.key) + "» (в словах «" +
             cp1251ToUtf8(held) +
             "»), и это один из ответов, выученных для него: " + placeOf(origin) + "." +
             blanksFilled(origin);
    }
    case ReplySource::kMemory:
      // A memory reply from W1.Dat answers a question; any other file answers a statement.
      return std::string(origin.file.ends_with("W1.Dat")
                             ? "Ни одного ключа в вашем вопросе нет, и это ответ из памяти: так "
                               "человек когда-то ответил на вопрос собеседника"
                             : "Ни одного ключа в вашей фразе нет, и это ответ из памяти: так "
                               "человек когда-то ответил на утверждение собеседника") +
             " (" + placeOf(origin) + ").";
    case ReplySource::kIdle:
      return "Вы долго молчали, и собеседник заговорил сам: " + placeOf(origin) + ".";
    case ReplySource::kNone:
      break;
  }
  return "Ответ ниоткуда не взят.";
}

std::string neverAgainDone(const ReplyOrigin& origin, NeverAgainOutcome outcome) {
  const std::string file = fileName(origin.file);
  switch (outcome) {
    case NeverAgainOutcome::kRemoved:
      // A removed keyword reply is reported against its key; any other reply was a whole line of
      // the file.
      return origin.source == ReplySource::kKeyword
                 ? "Этот ответ удалён у ключа «" + cp1251ToUtf8(origin.key) + "» в " + file + "."
                 : "Эта строка удалена из " + file + ".";
    case NeverAgainOutcome::kNotFound:
      return "Этого ответа в " + file + " уже нет.";
    case NeverAgainOutcome::kLastLine:
      return "Последняя строка " + file + " остаётся: без неё нет ответа.";
    case NeverAgainOutcome::kNoSource:
      break;
  }
  // Reached for kNoSource and for any value outside the enumeration.
  return "Ответ пуст: удалять нечего.";
}

std::string_view whyReplyItem() {
  return "Почему такой ответ?";
}
std::string_view neverAgainItem() {
  return "Больше так не отвечать";
}

std::string occurrence(const Occurrence& place) {
  // The line is shown from one, after the file's short name: "W1.Dat:3: ".
  std::string line = fileName(place.file) + ":" + number(place.line + 1) + ": ";
  switch (place.part) {
    case Occurrence::Part::kKey:
      return line + "ключ «" + cp1251ToUtf8(place.text) + "»";
    case Occurrence::Part::kReply:
      return line + "ответ «" + cp1251ToUtf8(place.text) + "» у ключа «" + cp1251ToUtf8(place.key) +
             "»";
    case Occurrence::Part::kLine:
      break;
  }
  // kLine and any unlisted part are shown as a whole line.
  return line + "строка «" + cp1251ToUtf8(place.text) + "»";
}

std::string notFound(std::string_view text) {
  return "«" + std::string(text) + "» в базе фраз нет.";
}

std::string nothingToRemove(std::string_view text) {
  return "Удалять нечего: «" + std::string(text) +
         "» нет ни среди ответов ключей, ни среди строк W1.Dat и W2.Dat.";
}

std::string teachUndone() {
  return "Обучение забыто: файлы базы снова как до него.";
}
std::string teachUndoRefused() {
  return "Обучение не забыто: файлы изменила другая программа.";
}
std::string_view baseWindowTitle() {
  return "База фраз";
}
std::string_view baseSearchPlaceholder() {
  return "Искать в ключах, ответах и строках";
}
std::string_view baseTextLabel() {
  return "Текст:";
}
std::string_view baseTextPlaceholder() {
  return "Строка ключа пишется так: КЛЮЧ^ответ;ответ;";
}
std::string_view baseRepliesLabel() {
  return "Ответы ключа:";
}
std::string_view removeLineButton() {
  return "&Удалить строку";
}
std::string_view removeReplyButton() {
  return "Удалить &ответ";
}
std::string_view replaceLineButton() {
  return "&Заменить строку";
}
std::string_view replaceReplyButton() {
  return "Заменить о&твет";
}
std::string_view addKeyButton() {
  return "&Добавить ключ";
}
std::string_view closeButton() {
  return "За&крыть";
}
std::string_view lineColumn() {
  return "Строка";
}
std::string_view keyColumn() {
  return "Ключ";
}
std::string_view textColumn() {
  return "Ответы или строка";
}
std::string baseFileRow(std::string_view file, std::size_t lines) {
  return fileName(file) + " — строк: " + number(lines);
}
std::string baseShown(std::size_t lines, bool searched) {
  return (searched ? "Найдено строк: " : "Всего строк: ") + number(lines);
}
std::string emptyLineRefused() {
  return "Пустая строка не годится: из неё вышел бы пустой ответ.";
}
std::string keyDelimiterMissing() {
  return "После ключа нужен знак «^»: без него строка не читается как ключ с ответами.";
}
std::string semicolonInKey() {
  return "В ключе не может быть «;»: этот знак сбил бы счёт ответов.";
}
std::string spaceAroundKey() {
  return "Ключ может начинаться или кончаться только одним пробелом: он значит границу слова.";
}
std::string keyOfSpacesOnly() {
  return "Ключ из одних пробелов не годится: в нём нет слова, и он не найдётся ни в одной фразе.";
}
std::string replyUnterminated() {
  return "Каждый ответ кончается знаком «;».";
}
std::string emptyReplyRefused() {
  return "Пустой ответ не годится: два «;» подряд сбили бы выбор ответа.";
}
std::string semicolonInReply() {
  return "В ответе не может быть «;»: этот знак разделяет ответы.";
}
std::string spaceAroundReply() {
  return "Ответ не может начинаться или кончаться пробелом.";
}
std::string lineBreakRefused() {
  return "В строке не может быть перевода строки.";
}
std::string unknownBlankRefused(std::string_view blank) {
  return "Пропуска «" + std::string(blank) +
         "» программа не знает: в ответе она заполняет только {время}, {дата}, {день недели}, "
         "{год} и {имя}.";
}
std::string blankInKeyRefused() {
  return "В ключе может быть только один пропуск, {имя}, и только в конце: такой ключ, "
         "«МЕНЯ ЗОВУТ {имя}», запоминает имя.";
}
std::string nameRefused() {
  return "Имя — одно слово из букв, можно с дефисом внутри, не длиннее 30 букв.";
}
std::string noLineChosen() {
  return "Выберите строку.";
}
std::string noReplyChosen() {
  return "Выберите ответ ключа.";
}
std::string baseLineGone() {
  return "Этой строки в файле больше нет: другая программа изменила его. Список обновлён.";
}
std::string lastLineKept(std::string_view file) {
  return "Последнюю строку " + fileName(file) + " удалить нельзя: файлу нужна хотя бы одна.";
}
// Line numbers are zero-based inside and shown from one.
std::string keyExists(std::string_view key, std::size_t line) {
  return "Ключ «" + cp1251ToUtf8(key) + "» уже есть в строке " + number(line + 1) + ".";
}
std::string lineRemoved() {
  return "Строка удалена.";
}
std::string replyRemoved() {
  return "Ответ удалён.";
}
std::string lineReplaced() {
  return "Строка изменена.";
}
std::string replyReplaced() {
  return "Ответ изменён.";
}
std::string keyAdded(std::size_t line) {
  return "Ключ добавлен: Words.Dat, строка " + number(line + 1) + ".";
}
// Warns that the new key can never answer, because an earlier key is found in every phrase that
// contains this one.
std::string keyNeverAnswers(std::string_view key, std::string_view earlier, std::size_t line) {
  return "Но ключ «" + cp1251ToUtf8(key) + "» не ответит никогда: раньше в строке " +
         number(line + 1) + " стоит ключ «" + cp1251ToUtf8(earlier) +
         "», а он находится в каждой фразе, где есть этот.";
}

}  // namespace sobesednik::text
