// Blanks in the replies of keys, filled when a reply is shown, and keys that
// learn the user's name into Name.Dat: the texts of each blank at fixed
// clocks, the rules of a name, which replies may be drawn, what the files
// keep, forgetting a name, and two programs on one folder.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base_names.h"
#include "cp1251.h"
#include "reply_blanks.h"
#include "reply_engine.h"
#include "test_support.h"
#include "user_name.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;
using testing::ScriptedRandom;

// Turns the CP1251 bytes the engine works in back into UTF-8, so expectations stay readable
// literals while cp() converts the other way for inputs.
std::string utf8(std::string_view bytes) {
  return cp1251ToUtf8(bytes);
}

// Key lines of the starter base (base-src/05-name-time.txt), as the tests
// need them.
const std::vector<std::string> kStarterKeys = {
    "КОТОРЫЙ ЧАС^Сейчас {время}.;По часам компьютера {время}.;{время}, если мои часы не врут.;",
    "КАКОЕ СЕГОДНЯ ЧИСЛО^Сегодня {дата}.;Сегодня {дата}, {день недели}.;По моему календарю {дата} "
    "{год} года.;",
    "КАКОЙ СЕГОДНЯ ДЕНЬ^Сегодня {день недели}, {дата}.;Сегодня {день недели}.;По моему календарю "
    "{день недели}. Как он у тебя проходит?;",
    "МЕНЯ ЗОВУТ {ИМЯ}^Приятно познакомиться, {имя}!;Очень рад, {имя}! Я запомню твоё имя.;{имя}, "
    "хорошее имя! Я записал его себе.;",
    "ЗОВИ МЕНЯ {ИМЯ}^Договорились, {имя}!;Хорошо, буду звать тебя {имя}.;Запомнил: {имя}. Так и "
    "буду звать.;",
    "КАК МЕНЯ ЗОВУТ^Тебя зовут {имя}.;Ты {имя}, я помню!;{имя}! Я записал.;Пока не знаю. Скажи: "
    "«Меня зовут...» — и я запомню!;Ты ещё не представился.;Не знаю. Как тебя зовут?;",
};

// The clocks of the tables: midnight of a new year, the leap day, an
// evening, the last minute of a month.
const LocalTime kNewYearMidnight = localTimeOf(2027, 1, 1, 0, 0);
// 2024 is divisible by 4 and not by 100, so 29 February exists; the tables use it for the date and
// year blanks on a day only leap years have.
const LocalTime kLeapDay = localTimeOf(2024, 2, 29, 9, 30);
const LocalTime kEvening = localTimeOf(2026, 12, 17, 22, 5);
// 23:59 is the largest minute with no rollover into the next day; the tables expect this day to be
// a Monday.
const LocalTime kMonthEnd = localTimeOf(2025, 3, 31, 23, 59);

// The cases cover the epoch day (1970-01-01, a Thursday, so 4), a day before it, 2000 (divisible
// by 400, so a leap year) and 2100 (divisible by 100 but not 400, so not one).
TEST(LocalTimeTest, WeekdayComesFromTheDate) {
  struct Case {
    int year, month, day;
    int weekday;  // 1 Monday .. 7 Sunday
  } cases[] = {
      {1970, 1, 1, 4},   {2000, 2, 29, 2}, {2000, 3, 1, 3}, {2024, 2, 29, 4},  {2024, 3, 1, 5},
      {2026, 12, 17, 4}, {2027, 1, 1, 5},  {2100, 3, 1, 1}, {1969, 12, 31, 3},
  };
  // Only the date decides the weekday, so hour and minute are left at zero.
  for (const Case& c : cases)
    EXPECT_EQ(localTimeOf(c.year, c.month, c.day, 0, 0).weekday, c.weekday)
        << c.year << "-" << c.month << "-" << c.day;
}

// Hours show without a leading zero ("0:00", "9:30"), minutes always with two digits ("22:05");
// blanks match exactly, so "{ВРЕМЯ}", "{так}" and a lone "{" pass through as written.
TEST(ReplyBlanksTest, EachBlankAtFixedClocks) {
  struct Case {
    const char* name;
    LocalTime clock;
    const char* reply;
    const char* shown;
  } cases[] = {
      {"midnight", kNewYearMidnight, "Сейчас {время}.", "Сейчас 0:00."},
      {"morning", kLeapDay, "Сейчас {время}.", "Сейчас 9:30."},
      {"evening", kEvening, "Сейчас {время}.", "Сейчас 22:05."},
      {"last minute", kMonthEnd, "Сейчас {время}.", "Сейчас 23:59."},
      {"1 January", kNewYearMidnight, "Сегодня {дата}.", "Сегодня 1 января."},
      {"29 February", kLeapDay, "Сегодня {дата}.", "Сегодня 29 февраля."},
      {"17 December", kEvening, "Сегодня {дата}.", "Сегодня 17 декабря."},
      {"31 March", kMonthEnd, "Сегодня {дата}.", "Сегодня 31 марта."},
      {"Friday", kNewYearMidnight, "Сегодня {день недели}.", "Сегодня пятница."},
      {"Thursday", kLeapDay, "Сегодня {день недели}.", "Сегодня четверг."},
      {"Monday", kMonthEnd, "Сегодня {день недели}.", "Сегодня понедельник."},
      {"year at midnight", kNewYearMidnight, "Идёт {год} год.", "Идёт 2027 год."},
      {"leap year", kLeapDay, "Идёт {год} год.", "Идёт 2024 год."},
      {"all at once", kEvening, "{день недели}, {дата} {год}, {время}; опять {время}",
       "четверг, 17 декабря 2026, 22:05; опять 22:05"},
      {"no blank", kEvening, "Просто {так} и {ВРЕМЯ} и {", "Просто {так} и {ВРЕМЯ} и {"},
  };
  // Called with an empty name and no list, so nothing is asked to be noted and the name blank has
  // nothing to become.
  for (const Case& c : cases)
    EXPECT_EQ(utf8(fillBlanks(cp(c.reply), c.clock, "", nullptr)), c.shown) << c.name;
}

TEST(ReplyBlanksTest, EveryMonthAndWeekdayInItsForm) {
  const char* months[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                          "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
  // Day 5 of each month at noon; the month names are expected in the form that follows a day
  // number.
  for (int m = 1; m <= 12; ++m)
    EXPECT_EQ(utf8(dateText(localTimeOf(2026, m, 5, 12, 0))), std::string("5 ") + months[m - 1]);
  // 2026-12-14 is a Monday.
  const char* days[] = {"понедельник", "вторник", "среда",      "четверг",
                        "пятница",     "суббота", "воскресенье"};
  // 14 December 2026 is a Monday, so day 14 + d falls on weekday index d, up to Sunday the 20th.
  for (int d = 0; d < 7; ++d)
    EXPECT_EQ(utf8(weekdayText(localTimeOf(2026, 12, 14 + d, 12, 0))), days[d]);
}

TEST(ReplyBlanksTest, NameFillsOnlyWhenKnownAndFilledBlanksAreNotedOnce) {
  std::vector<FilledBlank> filled;
  EXPECT_EQ(utf8(fillBlanks(cp("{имя}, уже {время}! {имя}"), kEvening, cp("Коля"), &filled)),
            "Коля, уже 22:05! Коля");
  // Two "{имя}" and one "{время}" give two entries: each blank is noted once, in the order first
  // met, with the text it became; "22:05" is ASCII and needs no cp.
  EXPECT_EQ(filled,
            (std::vector<FilledBlank>{{cp("{имя}"), cp("Коля")}, {cp("{время}"), "22:05"}}));
  // With no known name the blank stays as written instead of turning empty.
  EXPECT_EQ(utf8(fillBlanks(cp("Привет, {имя}!"), kEvening, "", nullptr)), "Привет, {имя}!");
}

TEST(ReplyBlanksTest, UnknownBlankIsFoundKnownOnesAndOtherBracesAreNot) {
  struct Case {
    const char* text;
    std::optional<std::string> unknown;
  } cases[] = {
      {"Сейчас {время}, {дата}, {день недели}, {год}, {имя}.", std::nullopt},
      {"Сейчас {врмя}.", "{врмя}"},
      {"{год} и {день  недели}", "{день  недели}"},
      {"Сейчас {ВРЕМЯ}.", "{ВРЕМЯ}"},
      {"Смайлик :-{ и {} и {1}", std::nullopt},
      {"{time}", "{time}"},
  };
  for (const Case& c : cases) {
    const std::string text = cp(c.text);
    // Per the cases, braces holding letters that are not one of the five known blanks are
    // reported, letter case and double spaces included, while empty braces, digits and a lone
    // brace are not taken for blanks.
    const std::optional<std::string_view> found = unknownBlank(text);
    EXPECT_EQ(found ? std::optional<std::string>(utf8(*found)) : std::nullopt, c.unknown) << c.text;
  }
}

// A ReplyEngine over an in-memory Base folder whose Words.Dat holds
// `keys` under its header, with certain picks from the other files.
class NamesTest : public testing::BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    writeStarterBase();
    // Time blanks give 22:05 unless a test sets another clock.
    io().setLocalTime(kEvening);
  }
  void keys(const std::vector<std::string>& utf8Lines) {
    std::vector<std::string> lines = {"Фразы"};
    lines.insert(lines.end(), utf8Lines.begin(), utf8Lines.end());
    // Words.Dat is written whole with its header first, so each call replaces the keys of the
    // previous one instead of adding to them.
    writeBase("Words.Dat", lines);
  }
  // Says `utf8` with the draws given, all of which it must take.
  SayResult say(const std::string& utf8, std::vector<std::size_t> draws = {0}) {
    random.script(std::move(draws));
    std::optional<SayResult> result = engine.say(cp(utf8));
    // A test that scripts one draw thus also checks that the say asked for exactly one.
    EXPECT_EQ(random.left(), 0u) << utf8;
    // An empty result keeps the test running when say gives nothing; the expectations after it
    // then fail.
    return result.value_or(SayResult{});
  }
  std::optional<std::string> name() {
    LineList list;
    // Reads the name straight from the folder with a fresh list, not through the engine, so the
    // test sees what Name.Dat holds.
    std::optional<std::string> known = knownName(folder(), list);
    return known ? std::optional<std::string>(utf8(*known)) : std::nullopt;
  }

  ScriptedRandom random;
  ReplyEngine engine{folder(), random};
};

TEST_F(NamesTest, StarterKeysAnswerTheClockAndKeepTheirRepliesAsWritten) {
  keys(kStarterKeys);
  // Kept as bytes to check at the end that filling blanks never writes the filled text back.
  const std::string words = rawBase("Words.Dat");
  struct Case {
    const char* name;
    LocalTime clock;
    const char* input;
    std::size_t draw;
    const char* reply;
  } cases[] = {
      {"midnight", kNewYearMidnight, "Который час?", 0, "Сейчас 0:00."},
      {"evening", kEvening, "который час", 1, "По часам компьютера 22:05."},
      {"leap day", kLeapDay, "Какое сегодня число?", 2, "По моему календарю 29 февраля 2024 года."},
      {"1 January", kNewYearMidnight, "Какое сегодня число?", 1, "Сегодня 1 января, пятница."},
      {"weekday", kMonthEnd, "Какой сегодня день недели?", 1, "Сегодня понедельник."},
  };
  for (const Case& c : cases) {
    io().setLocalTime(c.clock);
    engine.newDialogue();  // no phrase counts as repeated
    // The draw indexes the key's replies: on КОТОРЫЙ ЧАС draw 1 picks the second, "По часам
    // компьютера {время}.".
    const SayResult said = say(c.input, {c.draw});
    EXPECT_EQ(utf8(said.reply), c.reply) << c.name;
    EXPECT_EQ(said.source, ReplySource::kKeyword) << c.name;
    // origin.written keeps the reply with its braces, while reply and PrevReply hold the filled
    // text.
    EXPECT_NE(said.origin.written.find('{'), std::string::npos) << c.name;
    EXPECT_EQ(utf8(engine.state().PrevReply), c.reply) << c.name;
  }
  EXPECT_EQ(rawBase("Words.Dat"), words) << "the replies stay as written";
}

// Every rule of a name, through the say command and the key «МЕНЯ ЗОВУТ
// {ИМЯ}» with one reply; nullopt: the key does not hold and W2.Dat answers.
TEST_F(NamesTest, RulesOfAName) {
  // A 30-letter name is taken and 31 letters are not; only the first letter is raised, so "кОЛЯ"
  // becomes "КОЛЯ" and "john" becomes "John".
  const std::string longest(30, 'a');
  struct Case {
    std::string input;
    std::optional<std::string> name;
  } cases[] = {
      {"Меня зовут Коля.", "Коля"},
      {"меня зовут коля", "Коля"},
      {"МЕНЯ ЗОВУТ КОЛЯ!", "КОЛЯ"},
      {"меня зовут кОЛЯ", "КОЛЯ"},
      {"Ну, меня зовут Анна-Мария, а тебя?", "Анна-Мария"},
      {"меня зовут john", "John"},
      {"меня зовут ёжик", "Ёжик"},
      {"Меня зовут    Петя", "Петя"},
      {"меня зовут, меня зовут Вася", "Вася"},
      {"меня зовут " + longest, "A" + longest.substr(1)},
      {"Меня зовут.", std::nullopt},
      {"Меня зовут", std::nullopt},
      {"Меня зовут ", std::nullopt},
      {"меня зовут " + longest + "a", std::nullopt},
      {"Меня зовут Коля2", std::nullopt},
      {"Меня зовут R2-D2", std::nullopt},
      {"Меня зовут -Коля", std::nullopt},
      {"Меня зовут Коля-", std::nullopt},
      {"Меня зовут Анна--Мария", std::nullopt},
      {"Меня зовут 123", std::nullopt},
      {"Меня зовут, Коля", std::nullopt},
      {"меня зовут {имя}", std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case starts over: key rewritten, Name.Dat removed and a new dialogue begun, so no
    // earlier name or phrase counts.
    keys({"МЕНЯ ЗОВУТ {ИМЯ}^Привет, {имя}!;"});
    removeBase("Name.Dat");
    engine.newDialogue();
    const SayResult said = say(c.input, {0});
    if (c.name) {
      EXPECT_EQ(utf8(said.reply), "Привет, " + *c.name + "!") << c.input;
      EXPECT_EQ(name(), c.name) << c.input;
      EXPECT_EQ(readBase("Name.Dat"), cpLines({*c.name})) << c.input;
      EXPECT_TRUE(said.lesson.nameChanged) << c.input;
    } else {
      // Where no name can be taken the key does not hold and the reply comes from memory instead.
      EXPECT_EQ(said.source, ReplySource::kMemory) << c.input;
      EXPECT_EQ(name(), std::nullopt) << c.input;
    }
  }
}

TEST_F(NamesTest, NameFileIsOnePlainLineAndAKeyMayEndInEitherSpelling) {
  // The first key spells the blank in lower case and the second has no space before it; both still
  // take a name.
  keys({"МЕНЯ ЗОВУТ {имя}^Привет, {имя}!;", "ЗОВИ МЕНЯ{ИМЯ}^Хорошо, {имя}.;"});
  EXPECT_EQ(utf8(say("меня зовут коля").reply), "Привет, Коля!");
  // Name.Dat holds the one name as a single line ending in CR LF.
  EXPECT_EQ(rawBase("Name.Dat"), cp("Коля\r\n"));
  EXPECT_EQ(utf8(say("Зови меня Петя").reply), "Хорошо, Петя.");
  EXPECT_EQ(rawBase("Name.Dat"), cp("Петя\r\n"));
  const SayResult again = say("зови меня Петя");
  // Saying the same name again leaves Name.Dat as it was and the lesson empty.
  EXPECT_FALSE(again.lesson.nameChanged) << "the same name again changes nothing";
  EXPECT_FALSE(again.lesson.learnedAnything());
}

TEST_F(NamesTest, FirstKeyInFileOrderWinsBetweenNameKeysAndOthers) {
  keys({"ЗОВУТ^Кого?;", "МЕНЯ ЗОВУТ {ИМЯ}^Привет, {имя}!;"});
  // ЗОВУТ stands first and matches inside the phrase, so it answers and the name key never runs.
  EXPECT_EQ(utf8(say("Меня зовут Коля").reply), "Кого?");
  EXPECT_EQ(name(), std::nullopt);
  keys({"МЕНЯ ЗОВУТ {ИМЯ}^Привет, {имя}!;", "ЗОВУТ^Кого?;"});
  // A new dialogue so the same phrase is not treated as a repeat after the keys are reordered.
  engine.newDialogue();
  EXPECT_EQ(utf8(say("Меня зовут Коля").reply), "Привет, Коля!");
  // This phrase matches only ЗОВУТ, the name key needing «меня» before it.
  EXPECT_EQ(utf8(say("Как их зовут?").reply), "Кого?");
}

TEST_F(NamesTest, RepliesThatNeedANameAreDrawnOnlyOnceItIsKnown) {
  keys(kStarterKeys);
  // No name: the three replies without «{имя}» are drawn among.
  SayResult said = say("Как меня зовут?", {2});
  EXPECT_EQ(utf8(said.reply), "Не знаю. Как тебя зовут?");
  EXPECT_EQ(random.requests.back(), 3u);

  say("Меня зовут Коля.", {0});
  said = say("Ты помнишь, как меня зовут?", {0});
  EXPECT_EQ(utf8(said.reply), "Тебя зовут Коля.");
  EXPECT_EQ(random.requests.back(), 3u) << "with a name, the replies that use it";
  // nameFrom keeps the phrase that taught the name.
  EXPECT_EQ(said.origin.blanks, (std::vector<FilledBlank>{{cp("{имя}"), cp("Коля")}}));
  EXPECT_EQ(utf8(said.origin.nameFrom), "Меня зовут Коля.");

  // A key without blanks draws over its ";" as always.
  keys({"ДА^Ага.;Угу.;"});
  say("да", {1});
  // Two replies, so the range asked for is 2.
  EXPECT_EQ(random.requests.back(), 2u);
}

TEST_F(NamesTest, KeyWhoseRepliesAllNeedAnUnknownNameLeavesTheAnswerToMemory) {
  keys({"ПРИВЕТ^Привет, {имя}!;Здравствуй, {имя}!;"});
  const SayResult said = say("привет", {0});
  // Both replies need the unknown name, so the key gives no answer at all.
  EXPECT_EQ(said.source, ReplySource::kMemory);
  EXPECT_EQ(utf8(said.reply), "Ну и?");
  writeBase("Name.Dat", {"Оля"});
  // A name written by hand is read at the next say; draw 1 takes the second reply.
  EXPECT_EQ(utf8(say("Привет!", {1}).reply), "Здравствуй, Оля!");
}

TEST_F(NamesTest, NameFromAnotherProgramIsToldAsComingFromTheFile) {
  keys(kStarterKeys);
  writeBase("Name.Dat", {"Оля"});
  const SayResult said = say("как меня зовут", {1});
  EXPECT_EQ(utf8(said.reply), "Ты Оля, я помню!");
  // nameFrom stays empty because no phrase said to this engine taught the name.
  EXPECT_TRUE(said.origin.nameFrom.empty());
  writeBase("Name.Dat", {"не имя 42"});
  engine.newDialogue();
  // The line fails the rules of a name, so draw 0 takes the first reply that needs none.
  EXPECT_EQ(utf8(say("как меня зовут", {0}).reply),
            "Пока не знаю. Скажи: «Меня зовут...» — и я запомню!")
      << "a line that is no name names no one";
}

TEST_F(NamesTest, LearningAttachesTheReplyAsShown) {
  // The reply as shown, in capitals, is "СЕЙЧАС 22:05.", so the next phrase is attached to that
  // key and not to "СЕЙЧАС {ВРЕМЯ}.".
  keys({"КОТОРЫЙ ЧАС^Сейчас {время}.;", "СЕЙЧАС 22:05.^", "СЕЙЧАС {ВРЕМЯ}.^"});
  EXPECT_EQ(utf8(say("Который час?").reply), "Сейчас 22:05.");
  const SayResult said = say("спасибо", {0});
  EXPECT_EQ(said.source, ReplySource::kMemory);
  EXPECT_EQ(utf8(said.lesson.attachedKey), "СЕЙЧАС 22:05.");
  EXPECT_EQ(readBase("Words.Dat"),
            cpLines({"Фразы", "КОТОРЫЙ ЧАС^Сейчас {время}.;", "СЕЙЧАС {ВРЕМЯ}.^", "СПАСИБО^",
                     "СЕЙЧАС 22:05.^Спасибо.;"}));
}

TEST_F(NamesTest, NeverAgainRemovesTheReplyAsWritten) {
  keys({"КОТОРЫЙ ЧАС^Сейчас {время}.;Не знаю.;"});
  const SayResult said = say("Который час?", {0});
  // The reply is found by origin.written, "Сейчас {время}.", not by the filled text.
  EXPECT_EQ(engine.neverAgain(said.origin, said.reply), NeverAgainOutcome::kRemoved);
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "КОТОРЫЙ ЧАС^Не знаю.;"}));
}

TEST_F(NamesTest, ForgettingALessonPutsTheNameBefore) {
  keys(kStarterKeys);
  const SayResult first = say("Меня зовут Коля");
  EXPECT_FALSE(first.lesson.nameBefore.has_value());
  const SayResult second = say("Зови меня Петя");
  // nameBefore holds the name the lesson replaced; the first lesson had none.
  EXPECT_EQ(second.lesson.nameBefore, cp("Коля"));

  // Forgotten newest first, so each lesson puts back the name it replaced.
  ForgetOutcome outcome = engine.forget(second.lesson);
  EXPECT_TRUE(outcome.nameGone && outcome.whole());
  EXPECT_EQ(name(), "Коля");
  outcome = engine.forget(first.lesson);
  EXPECT_TRUE(outcome.nameGone && outcome.whole());
  EXPECT_EQ(name(), std::nullopt);
  // Name.Dat is emptied, not removed.
  EXPECT_EQ(rawBase("Name.Dat"), "") << "no name: an empty file";

  // A name that another program changed meanwhile stays.
  const SayResult third = say("меня зовут Ира");
  // Written after the lesson, so Name.Dat no longer holds the name it taught.
  writeBase("Name.Dat", {"Оля"});
  outcome = engine.forget(third.lesson);
  EXPECT_TRUE(outcome.nameMissing);
  EXPECT_FALSE(outcome.whole());
  // The name another program wrote is left, and the outcome counts as not whole.
  EXPECT_EQ(name(), "Оля");
}

TEST_F(NamesTest, PhraseBaseWindowReadsAMissingNameFileAsNoLines) {
  keys(kStarterKeys);
  // No name has been learned yet, so Name.Dat is read as having no lines.
  EXPECT_EQ(engine.readBase().name.count(), 0u);
  say("меня зовут Коля");
  EXPECT_EQ(engine.readBase().name.lines(), cpLines({"Коля"}));
  LineChange change{kNameDat, 0, cp("Коля"), cp("Николай")};
  EXPECT_EQ(engine.changeLine(change).kind, BaseEditOutcome::Kind::kDone);
  EXPECT_EQ(name(), "Николай");
  // Removing the only line of Name.Dat is done and leaves no name, unlike the last line of a
  // remark file.
  change = LineChange{kNameDat, 0, cp("Николай"), std::nullopt};
  EXPECT_EQ(engine.changeLine(change).kind, BaseEditOutcome::Kind::kDone);
  EXPECT_EQ(name(), std::nullopt);
}

// Two programs on one folder on disk: each with its own folder object and
// engine, as two processes have.
TEST(NamesOnDiskTest, NameLearnedByOneProgramIsSeenByAnother) {
  testing::TestBase base(testing::TestBase::Where::kDisk);
  base.writeStarterBase();
  std::vector<std::string> words = cpLines({"Фразы"});
  for (const std::string& key : cpLines(kStarterKeys)) words.push_back(key);
  base.writePlain("Words.Dat", words);
  // A second folder object over the same location and file tree, as a second process would have.
  BaseFolder otherFolder(base.location(), base.env());
  ScriptedRandom firstRandom;
  ScriptedRandom otherRandom;
  ReplyEngine first(base.folder(), firstRandom);
  ReplyEngine other(otherFolder, otherRandom);

  firstRandom.script({1});
  EXPECT_EQ(utf8(first.say(cp("Меня зовут Коля."))->reply), "Очень рад, Коля! Я запомню твоё имя.");
  otherRandom.script({2});
  EXPECT_EQ(utf8(other.say(cp("Как меня зовут?"))->reply), "Коля! Я записал.");
  otherRandom.script({0});
  // The other engine overwrites the name; the first one reads it at its next say without being
  // told.
  other.say(cp("Зови меня Ник"));
  firstRandom.script({0});
  EXPECT_EQ(utf8(first.say(cp("как меня зовут"))->reply), "Тебя зовут Ник.");
  EXPECT_EQ(base.raw("Name.Dat"), cp("Ник\r\n"));
}

}  // namespace
}  // namespace sobesednik
