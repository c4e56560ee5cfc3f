// Every text that Sobesednik shows a person, in one place: the captions of
// its window, its status texts, its messages and the summaries of a teach.
// Texts are UTF-8; each front end converts them to its own encoding at its
// edge. The texts of the described system ("Cannot open file %s", "Сказать")
// are kept byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "commit_journal.h"

namespace sobesednik {

class BaseFileError;
class Status;
struct BaseLocation;
struct BaseLocationError;
struct ForgetOutcome;
struct Lesson;
struct Occurrence;
struct ReplyOrigin;
enum class NeverAgainOutcome;
struct TeachSummary;

namespace text {

// The window.
std::string_view caption();           // "Разработчик: Лагунов Ефим. v1.00"
std::string_view applicationTitle();  // «Собеседник»: the title of every box
std::string_view sayButton();         // "Сказать"
std::string_view sayButtonTip();      // «Enter или Del»
// Menu items; "&" marks the letter of the item's mnemonic.
std::string_view systemMenu();        // "&Система"
std::string_view newDialogueItem();   // "&Новый диалог"
std::string_view teachItem();         // "&Обучить из файла…"
std::string_view exitItem();          // "В&ыход"
std::string_view editMenu();          // "&Правка"
std::string_view forgetLessonItem();  // "&Забыть последний урок"
std::string_view baseWindowItem();    // «&База фраз…»
// «Почему такой ответ?» and «Больше так не отвечать» for the last reply.
std::string_view whyLastReplyItem();         // «&Почему такой ответ?»
std::string_view neverAgainLastReplyItem();  // «Больше так &не отвечать»
// A menu of the window: its title and its items in the window's order (a
// separator left out).
struct Menu {
  std::string_view title;
  std::vector<std::string_view> items;
};
// Every menu of the window, in the order of the menu bar: what the manual
// page sobesednik(6) describes, item by item.
std::vector<Menu> windowMenus();

// The status bar: panel 0 while the base loads and once it has loaded, and
// panel 1 with the count of learned phrases.
std::string_view loading();  // "Идёт загрузка подождите..."
std::string_view loaded();   // "Загрузка окончена"
std::string learned(long long count);  // "Загружено фраз выученных программой: 775"

// The message of an error that ended a command, as its box shows it: the
// system's text with a full stop after it and, when the error knows the
// file's whole path, a second line in Russian with what failed and why
// («Не удалось открыть /…/Base/Words.Dat: нет такого файла.»); or,
// for a Base folder that another program holds, «База занята другой
// программой. Повторите позже.»; for a cut-off commit that could not be
// completed, the file that failed, why, and what the person can do.
std::string errorMessage(const BaseFileError& error);

// A commit journal of another program that a lock found: where, and where
// it was set aside or that it could not be.
std::string foreignJournal(const CutOffCommit::Foreign& journal);

// Why a call of the system failed, in Russian and in lower case, for the end
// of a message: «на диске нет места».
std::string_view failureReason(const Status& status);

// A typed character or pasted text refused because Windows-1251 lacks
// `character` (UTF-8; a control character is named by its code, U+000A).
std::string refusedCharacter(std::string_view character);
// An input line that cannot be said: not UTF-8, or `character` (UTF-8) is
// missing from Windows-1251.
std::string lineNotUtf8();
std::string lineCharacterMissing(std::string_view character);

// Where the phrase base is, for a base outside the current folder, and why
// there is none.
std::string baseFolderNotice(const BaseLocation& where);
std::string baseLocationError(const BaseLocationError& error);

// Teaching from a file.
std::string_view teachDialogTitle();  // «Обучить из файла»
std::string_view teachFileFilter();  // «Текстовые файлы (*.txt);;Все файлы (*)»
std::string_view teachProgressLabel();  // «Обучение из файла...»
std::string_view cancelButton();        // «Отмена»
std::string teachFileUnreadable(std::string_view path, std::string_view reason);
std::string teachFileEmpty(std::string_view path);
// Line `number` of a text skipped because it cannot be typed: not UTF-8, or
// `character` (UTF-8) is missing from Windows-1251.
std::string teachLineNotUtf8(std::size_t number);
std::string teachLineCharacterMissing(std::size_t number, std::string_view character);
// The progress of a teach on one line: lines done of `total`, the rate and
// the time left.
std::string teachProgress(std::size_t done, std::size_t total, double linesPerSecond,
                          double secondsLeft);
// What a teach did: lines taken and skipped, replies by stage, lines filed,
// keys learned, replies attached, the count of learned phrases, the time.
std::vector<std::string> teachSummary(const TeachSummary& summary, std::size_t skipped,
                                      double seconds);
std::string teachInterrupted();  // stopped by a signal
std::string teachCancelled();    // stopped by the person's cancel
// A teach that failed: `error` as errorMessage gives it, then on a line of
// its own that nothing was saved.
std::string teachFailed(const BaseFileError& error);
// A teach that failed for another reason (memory ran out): `reason`, then
// that nothing was saved.
std::string teachFailed(std::string_view reason);

// «Забыть последний урок»: nothing this dialogue said learned anything; or
// the lesson of the phrase `phrase` (Windows-1251, as shown) taken back, with
// what of it was no longer in the base, a key kept for replies given since,
// and how many newer phrases that learned nothing were passed over.
std::string nothingToForget();
std::string lessonForgotten(const Lesson& lesson, std::string_view phrase,
                            const ForgetOutcome& outcome, std::size_t passedOver);
// A teach from a file taken back whole; or not, because another program
// changed the files since.
std::string teachUndone();
std::string teachUndoRefused();

// «Почему такой ответ?»: where a reply came from (`origin`), for the say
// command whose input as typed was `input` (Windows-1251; empty for an idle
// remark), in plain Russian with the file and its line counted from 1.
std::string whyReply(const ReplyOrigin& origin, std::string_view input);
// «Больше так не отвечать»: what became of the reply from `origin`.
std::string neverAgainDone(const ReplyOrigin& origin, NeverAgainOutcome outcome);
// The items of the transcript's context menu on a reply.
std::string_view whyReplyItem();    // «Почему такой ответ?»
std::string_view neverAgainItem();  // «Больше так не отвечать»

// A place of a text in the phrase base, for a line of its own: «Words.Dat:3:
// ключ «ПОКА»», «Words.Dat:2: ответ «Пока.» у ключа «ПРИВЕТ»», «W1.Dat:2:
// строка «пока»» (lines counted from 1).
std::string occurrence(const Occurrence& place);
// --find found nothing; --forget had nothing to remove (`text` UTF-8).
std::string notFound(std::string_view text);
std::string nothingToRemove(std::string_view text);

// The phrase-base window «База фраз».
std::string_view baseWindowTitle();        // «База фраз»
std::string_view baseSearchPlaceholder();  // what the search field looks in
std::string_view baseTextLabel();          // the label of the field of new text
std::string_view baseTextPlaceholder();    // how a key line is written
std::string_view baseRepliesLabel();       // the label of the selected key's replies
// Its buttons; "&" marks the letter of each one's Alt shortcut.
std::string_view removeLineButton();    // «&Удалить строку»
std::string_view removeReplyButton();   // «Удалить &ответ»
std::string_view replaceLineButton();   // «&Заменить строку»
std::string_view replaceReplyButton();  // «Заменить о&твет»
std::string_view addKeyButton();        // «&Добавить ключ»
std::string_view closeButton();         // «За&крыть»
// The columns: the line's number, the key, the replies or the line.
std::string_view lineColumn();
std::string_view keyColumn();
std::string_view textColumn();
// The header row of `file` (base_names.h) with the number of its lines
// shown: «Words.Dat — строк: 3».
std::string baseFileRow(std::string_view file, std::size_t lines);
// What a search shows: «Найдено строк: 12» (or every line, without a search).
std::string baseShown(std::size_t lines, bool searched);
// Text that cannot be written into the phrase base, and why.
std::string emptyLineRefused();
std::string keyDelimiterMissing();
std::string semicolonInKey();
std::string spaceAroundKey();  // two spaces or more at an end of a key
std::string keyOfSpacesOnly();
std::string replyUnterminated();
std::string emptyReplyRefused();
std::string semicolonInReply();
std::string spaceAroundReply();
std::string lineBreakRefused();
// A blank that the program does not fill («{врмя}», UTF-8 with its braces);
// a blank in a key anywhere but «{имя}» at its end; a line of Name.Dat that
// is no name.
std::string unknownBlankRefused(std::string_view blank);
std::string blankInKeyRefused();
std::string nameRefused();
// What a change of the phrase base by hand came to.
std::string noLineChosen();
std::string noReplyChosen();
std::string baseLineGone();  // another program changed the line meanwhile
std::string lastLineKept(std::string_view file);
std::string keyExists(std::string_view key, std::size_t line);  // key Windows-1251, line from 0
std::string lineRemoved();
std::string replyRemoved();
std::string lineReplaced();
std::string replyReplaced();
std::string keyAdded(std::size_t line);  // its line, from 0
// The warning after a key line was saved whose key `key` can never answer,
// since the key `earlier` on line `line` (from 0) of Words.Dat is found in
// every phrase where it is (Windows-1251 keys).
std::string keyNeverAnswers(std::string_view key, std::string_view earlier, std::size_t line);

}  // namespace text
}  // namespace sobesednik
