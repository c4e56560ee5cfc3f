// The phrase-base window's work without a toolkit: each change saved and the
// rows read again, the count of learned phrases following; what cannot be
// written refused with its reason and nothing changed; a line that another
// program changed meanwhile reported, the rows read again.
#include "base_editor.h"

#include <gtest/gtest.h>

#include "expect_error.h"
#include "random_sources.h"
#include "session.h"
#include "test_base.h"
#include "texts.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;
using testing::ScriptedRandom;
using testing::TestBase;
using Lines = std::vector<std::string>;

// The first line of Words.Dat is not a row and is not counted as learned; each further line is a
// key, a "^", then replies each ended by ";".
const Lines kWords = {"Фразы", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА^До встречи.;"};
// Rows: 0 the header of Words.Dat, 1 «ПРИВЕТ», 2 «ПОКА», 3 the header of
// W1.Dat, 4 its line, ... 12 the line of Pause.Dat.
constexpr std::size_t kPrivet = 1, kPoka = 2, kW1Line = 4, kPauseLine = 12;

class BaseEditorTest : public ::testing::Test {
 protected:
  // Words.Dat is overwritten before startup so the session loads these three lines rather than the
  // starter ones; an empty string from read() means the rows were read without error.
  BaseEditorTest() {
    base.writeStarterBase();
    base.writePlain("Words.Dat", cpLines(kWords));
    session.startup();
    EXPECT_EQ(editor().read(), "");
  }
  // The editor is reached through the session, so it works on the base that the session has
  // loaded.
  BaseEditor& editor() { return session.baseEditor(); }

  TestBase base;
  ScriptedRandom random;
  // Members are built in declaration order, so base and random exist before the session takes
  // base.folder() and random.
  Session session{base.folder(), random, kViewLockWait};
};

// Every case writes kWords again and rereads first, so no case starts from the file another case
// left behind.
TEST_F(BaseEditorTest, EachChangeIsSavedAndTheRowsReadAgain) {
  using Change = BaseEditor::Result (*)(BaseEditor&);
  // Change is a plain function pointer; the lambdas below capture nothing and so convert to it.
  const struct {
    const char* name;
    Change change;
    std::string notice;
    Lines words;
  } cases[] = {
      {"a line removed",
       [](BaseEditor& e) { return e.removeLine(kPrivet); },
       text::lineRemoved(),
       {"Фразы", "ПОКА^До встречи.;"}},
      {"a reply removed",
       [](BaseEditor& e) { return e.removeReply(kPrivet, 0); },
       text::replyRemoved(),
       {"Фразы", "ПРИВЕТ^Хай;", "ПОКА^До встречи.;"}},
      {"the last reply removed, the key kept",
       [](BaseEditor& e) { return e.removeReply(kPoka, 0); },
       text::replyRemoved(),
       {"Фразы", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА^"}},
      {"a reply replaced",
       [](BaseEditor& e) { return e.replaceReply(kPrivet, 1, "Салют^!"); },
       text::replyReplaced(),
       {"Фразы", "ПРИВЕТ^Здравствуй!;Салют^!;", "ПОКА^До встречи.;"}},
      {"a line replaced, its key folded and its last reply ended",
       [](BaseEditor& e) { return e.replaceLine(kPoka, "пока-пока^Счастливо"); },
       text::lineReplaced(),
       {"Фразы", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА-ПОКА^Счастливо;"}},
      {"a key added",
       [](BaseEditor& e) { return e.addKey("как дела^Хорошо.;Отлично."); },
       text::keyAdded(3),
       {"Фразы", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА^До встречи.;", "КАК ДЕЛА^Хорошо.;Отлично.;"}},
      {"a key that learns a name added, its blank folded with the key",
       [](BaseEditor& e) { return e.addKey("меня зовут {имя}^Привет, {имя}!"); },
       text::keyAdded(3),
       {"Фразы", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА^До встречи.;",
        "МЕНЯ ЗОВУТ {ИМЯ}^Привет, {имя}!;"}},
      {"a reply with every blank",
       [](BaseEditor& e) {
         // Blanks in a reply stay as typed, while a key is folded to capitals, as «{ИМЯ}» beside
         // «{имя}» in the case above shows.
         return e.replaceReply(kPoka, 0, "{время}, {дата}, {день недели}, {год}");
       },
       text::replyReplaced(),
       {"Фразы", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА^{время}, {дата}, {день недели}, {год};"}},
      {"a key added without replies",
       [](BaseEditor& e) { return e.addKey("ну^"); },
       text::keyAdded(3),
       {"Фразы", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА^До встречи.;", "НУ^"}},
      {"a whole-word key added",
       [](BaseEditor& e) { return e.addKey(" кот ^Мяу."); },
       text::keyAdded(3),
       {"Фразы", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА^До встречи.;", " КОТ ^Мяу.;"}},
      {"a key added that can never answer: saved, with a warning",
       [](BaseEditor& e) { return e.addKey("привет всем^Привет!"); },
       text::keyAdded(3) + " " + text::keyNeverAnswers(cp("ПРИВЕТ ВСЕМ"), cp("ПРИВЕТ"), 1),
       {"Фразы", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА^До встречи.;", "ПРИВЕТ ВСЕМ^Привет!;"}},
      {"a line replaced by a key that can never answer: saved, with a warning",
       [](BaseEditor& e) { return e.replaceLine(kPoka, " привет, друг^Салют"); },
       text::lineReplaced() + " " + text::keyNeverAnswers(cp(" ПРИВЕТ, ДРУГ"), cp("ПРИВЕТ"), 1),
       {"Фразы", "ПРИВЕТ^Здравствуй!;Хай;", " ПРИВЕТ, ДРУГ^Салют;"}},
      {"a key that an earlier one does not always hide: no warning",
       [](BaseEditor& e) { return e.replaceLine(kPrivet, "привет ^Салют"); },
       text::lineReplaced(),
       {"Фразы", "ПРИВЕТ ^Салют;", "ПОКА^До встречи.;"}},
  };
  for (const auto& c : cases) {
    base.writePlain("Words.Dat", cpLines(kWords));
    // Rereading here makes the rows match the file again, so kPrivet and kPoka point at «ПРИВЕТ»
    // and «ПОКА».
    ASSERT_EQ(editor().read(), "") << c.name;
    const BaseEditor::Result result = c.change(editor());
    EXPECT_TRUE(result.changed) << c.name;
    EXPECT_TRUE(result.reread) << c.name;
    EXPECT_EQ(result.notice, c.notice) << c.name;
    EXPECT_EQ(result.error, "") << c.name;
    EXPECT_EQ(base.lines("Words.Dat"), cpLines(c.words)) << c.name;
    // The line count is the Words.Dat lines minus its first, plus 5 lines from the other files;
    // for «a line removed» that is 2 - 1 + 5 = 6.
    EXPECT_EQ(editor().browser().lineCount(), c.words.size() - 1 + 5) << c.name;
    // The learned count is taken again only after baseChanged(); it follows the Words.Dat lines
    // minus the first, for example 4 - 1 = 3 when a key is added.
    session.baseChanged();
    EXPECT_EQ(session.learnedText(), text::learned(static_cast<long long>(c.words.size()) - 1))
        << c.name;
  }
}

// No reread between cases is needed: every change here is refused and must leave the files and
// rows as they were.
TEST_F(BaseEditorTest, WhatWouldChangeHowALineIsReadIsRefused) {
  using Change = BaseEditor::Result (*)(BaseEditor&);
  const struct {
    const char* name;
    Change change;
    std::string notice;
  } cases[] = {
      {"a \";\" in a reply", [](BaseEditor& e) { return e.replaceReply(kPrivet, 0, "а;б"); },
       text::semicolonInReply()},
      {"an empty reply", [](BaseEditor& e) { return e.replaceReply(kPrivet, 0, ""); },
       text::emptyReplyRefused()},
      {"a space before a reply", [](BaseEditor& e) { return e.replaceReply(kPrivet, 0, " а"); },
       text::spaceAroundReply()},
      {"a space after a reply", [](BaseEditor& e) { return e.replaceReply(kPrivet, 0, "а "); },
       text::spaceAroundReply()},
      {"two \";\" in a row", [](BaseEditor& e) { return e.replaceLine(kPrivet, "ПРИВЕТ^а;;б;"); },
       text::emptyReplyRefused()},
      {"a line without its key delimiter",
       [](BaseEditor& e) { return e.replaceLine(kPrivet, "ПРИВЕТ"); }, text::keyDelimiterMissing()},
      {"a \"^\" only at the key's first place",
       [](BaseEditor& e) { return e.replaceLine(kPrivet, "^ПРИВЕТ"); },
       text::keyDelimiterMissing()},
      {"a \";\" in a key", [](BaseEditor& e) { return e.addKey("А;Б^В;"); },
       text::semicolonInKey()},
      {"two spaces after a key", [](BaseEditor& e) { return e.addKey("ДА  ^Ага;"); },
       text::spaceAroundKey()},
      {"two spaces before a key", [](BaseEditor& e) { return e.addKey("  ДА^Ага;"); },
       text::spaceAroundKey()},
      {"a key of spaces alone", [](BaseEditor& e) { return e.addKey(" ^Ага;"); },
       text::keyOfSpacesOnly()},
      {"a key that another line has", [](BaseEditor& e) { return e.addKey("привет^Салют;"); },
       text::keyExists(cp("ПРИВЕТ"), 1)},
      {"a key changed to another line's",
       [](BaseEditor& e) { return e.replaceLine(kPoka, "ПРИВЕТ^Пока;"); },
       text::keyExists(cp("ПРИВЕТ"), 1)},
      {"an unknown blank in a reply",
       [](BaseEditor& e) { return e.replaceReply(kPrivet, 0, "Уже {врмя}."); },
       text::unknownBlankRefused("{врмя}")},
      {"an unknown blank in a new key's reply",
       [](BaseEditor& e) { return e.addKey("ну^Да.;Уже {час}."); },
       text::unknownBlankRefused("{час}")},
      {"a blank of the clock in a key",
       [](BaseEditor& e) { return e.addKey("который {время}^Да."); }, text::blankInKeyRefused()},
      {"the name's blank inside a key",
       [](BaseEditor& e) { return e.replaceLine(kPoka, "{имя} ПОКА^Пока."); },
       text::blankInKeyRefused()},
      {"an unknown blank in a key",
       [](BaseEditor& e) { return e.addKey("меня зовут {имечко}^Да."); },
       text::unknownBlankRefused("{ИМЕЧКО}")},
      {"an empty line of W1.Dat", [](BaseEditor& e) { return e.replaceLine(kW1Line, ""); },
       text::emptyLineRefused()},
      {"a line break", [](BaseEditor& e) { return e.replaceLine(kW1Line, "а\nб"); },
       text::lineBreakRefused()},
      {"a character Windows-1251 lacks",
       [](BaseEditor& e) { return e.replaceReply(kPrivet, 0, "日"); },
       text::lineCharacterMissing("日")},
      {"the last line of Pause.Dat", [](BaseEditor& e) { return e.removeLine(kPauseLine); },
       text::lastLineKept("Base\\Pause.Dat")},
      {"a header row", [](BaseEditor& e) { return e.removeLine(0); }, text::noLineChosen()},
      {"a reply of no key line", [](BaseEditor& e) { return e.removeReply(kW1Line, 0); },
       text::noReplyChosen()},
      {"a reply beyond the last", [](BaseEditor& e) { return e.removeReply(kPoka, 1); },
       text::noReplyChosen()},
  };
  // The raw bytes are taken once, so any write by any case, even one giving identical lines, would
  // show as a difference.
  const std::string words = base.raw("Words.Dat");
  const std::string w1 = base.raw("W1.Dat");
  for (const auto& c : cases) {
    const BaseEditor::Result result = c.change(editor());
    EXPECT_FALSE(result.changed) << c.name;
    EXPECT_EQ(result.notice, c.notice) << c.name;
    EXPECT_EQ(base.raw("Words.Dat"), words) << c.name;
    EXPECT_EQ(base.raw("W1.Dat"), w1) << c.name;
  }
  // A search for a character that Windows-1251 lacks is refused with the same notice as an edit
  // containing it.
  EXPECT_EQ(editor().search("日"), text::lineCharacterMissing("日"));
}

// Name.Dat, the user's name, is the last file of the window: its line can
// be replaced by another name (first letter made a capital) or removed.
TEST_F(BaseEditorTest, TheNameCanBeChangedOrRemoved) {
  // The rows run 0 to 13 with no name, so the header of Name.Dat is the last row and the line,
  // once written, is row 14.
  constexpr std::size_t kNameLine = 14;  // after the header of Name.Dat at 13
  EXPECT_EQ(editor().browser().rowCount(), kNameLine) << "no name: the header row alone";
  base.writePlain("Name.Dat", cpLines({"Коля"}));
  // Without this reread, row 14 would not exist for the edits below.
  ASSERT_EQ(editor().read(), "");
  EXPECT_EQ(editor().replaceLine(kNameLine, "Коля Петров").notice, text::nameRefused());
  EXPECT_EQ(editor().replaceLine(kNameLine, "").notice, text::emptyLineRefused());
  // After both refusals above, Name.Dat still holds the name unchanged.
  EXPECT_EQ(base.lines("Name.Dat"), cpLines({"Коля"}));
  // A lowercase name is accepted and saved with its first letter made a capital.
  const BaseEditor::Result replaced = editor().replaceLine(kNameLine, "николай");
  EXPECT_TRUE(replaced.changed);
  EXPECT_EQ(replaced.notice, text::lineReplaced());
  // The name is written as one line ending in CR LF.
  EXPECT_EQ(base.raw("Name.Dat"), cp("Николай\r\n")) << "plain text, never RTF";
  const BaseEditor::Result removed = editor().removeLine(kNameLine);
  EXPECT_TRUE(removed.changed);
  // Removing the name leaves Name.Dat with no lines at all.
  EXPECT_EQ(base.lines("Name.Dat"), Lines{});
}

// The rows are still those read in the constructor, while the file on disk is changed under them.
TEST_F(BaseEditorTest, ALineAnotherProgramChangedIsReportedAndTheRowsReadAgain) {
  // Another program takes a reply off «ПРИВЕТ» and puts a line before it.
  base.writePlain("Words.Dat", cpLines({"Фразы", "НОВЫЙ^", "ПРИВЕТ^Хай;", "ПОКА^До встречи.;"}));
  const BaseEditor::Result gone = editor().removeReply(kPrivet, 1);
  EXPECT_FALSE(gone.changed);
  EXPECT_TRUE(gone.reread);
  EXPECT_EQ(gone.notice, text::baseLineGone());
  EXPECT_EQ(base.lines("Words.Dat"),
            cpLines({"Фразы", "НОВЫЙ^", "ПРИВЕТ^Хай;", "ПОКА^До встречи.;"}));
  // After the reread, row 1 shows the new first line of the file.
  EXPECT_EQ(editor().browser().row(kPrivet).text, cp("НОВЫЙ^"));
  // Another program moves «ПОКА» (row 3, line 3 as read) up: it is found by
  // its text.
  base.writePlain("Words.Dat", cpLines({"Фразы", "ПОКА^До встречи.;", "НОВЫЙ^", "ПРИВЕТ^Хай;"}));
  const BaseEditor::Result moved = editor().removeLine(3);
  EXPECT_TRUE(moved.changed);
  EXPECT_EQ(base.lines("Words.Dat"), cpLines({"Фразы", "НОВЫЙ^", "ПРИВЕТ^Хай;"}));
}

TEST_F(BaseEditorTest, TheKeyAndRepliesOfARow) {
  // The key is the part of the line before the "^", without the delimiter.
  EXPECT_EQ(editor().key(kPrivet), cp("ПРИВЕТ"));
  // Replies split on ";", and the closing ";" yields no empty reply.
  EXPECT_EQ(editor().replies(kPrivet),
            (std::vector<std::string_view>{cp("Здравствуй!"), cp("Хай")}));
  // A W1.Dat row has neither key nor replies.
  EXPECT_EQ(editor().key(kW1Line), "");
  EXPECT_TRUE(editor().replies(kW1Line).empty());
  // An empty string means the search was accepted; the search leaves two rows shown.
  EXPECT_EQ(editor().search("ХАЙ"), "");
  EXPECT_EQ(editor().browser().rowCount(), 2u);
}

}  // namespace
}  // namespace sobesednik
