// The session of a front end: the startup load and its texts, the gating,
// the say command and the idle ticks as a person sees them, and each failure
// told once.
#include "session.h"

#include <gtest/gtest.h>

#include "expect_error.h"
#include "platform.h"
#include "random_sources.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using testing::cpLines;
using testing::ScriptedRandom;
using testing::TestBase;

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() { base.writeStarterBase(); }

  // One idle tick whose threshold is `threshold`, with the draws after it.
  Session::Idle tick(int threshold, std::vector<std::size_t> more = {}) {
    std::vector<std::size_t> draws{static_cast<std::size_t>(threshold - 1)};
    draws.insert(draws.end(), more.begin(), more.end());
    random.script(draws);
    return session.idleTick();
  }
  void ticks(int n, int threshold) {
    for (int i = 0; i < n; ++i) EXPECT_FALSE(tick(threshold).remark) << "tick " << i;
  }

  TestBase base;
  ScriptedRandom random;
  Session session{base.folder(), random, kViewLockWait};
};

TEST_F(SessionTest, StartupLoadOpensTheInputAndShowsTheCount) {
  EXPECT_FALSE(session.inputEditable());
  EXPECT_EQ(session.loadState(), "Идёт загрузка подождите...");
  EXPECT_EQ(session.learnedText(), "");
  EXPECT_EQ(session.create(), std::nullopt);
  const Session::Startup step = session.startup();
  EXPECT_TRUE(step.loaded);
  EXPECT_EQ(step.error, std::nullopt);
  EXPECT_TRUE(session.inputEditable());
  EXPECT_EQ(session.loadState(), "Загрузка окончена");
  EXPECT_EQ(session.learnedText(), "Загружено фраз выученных программой: 0");
}

// A commit journal of another program that the first lock sets aside is
// told at the startup, once; with a failure of the startup, in one text.
TEST_F(SessionTest, StartupTellsOfAJournalSetAside) {
  const std::string notice = testing::shownPaths(
      "В папке базы найден чужой журнал записи /home/user/Base/.commit: его записала не эта "
      "программа, или он повреждён. По нему ничего не сделано, файлы базы остались как есть; "
      "журнал отложен как /home/user/Base/.commit.not-ours.");
  base.writeRaw(".commit", std::string("sobesednik commit 2\n../x\0../y\0end\n", 34));
  EXPECT_EQ(session.create(), std::nullopt);
  Session::Startup step = session.startup();
  EXPECT_TRUE(step.loaded);
  EXPECT_EQ(step.notice, notice);
  EXPECT_EQ(step.error, std::nullopt);
  EXPECT_EQ(session.startup().notice, std::nullopt) << "told once";

  Session failing{base.folder(), random, kViewLockWait};
  base.writeRaw(".commit", "garbage");
  base.remove("Words.Dat");
  step = failing.startup();
  EXPECT_FALSE(step.loaded);
  EXPECT_EQ(step.notice, std::nullopt);
  EXPECT_EQ(step.error, notice.substr(0, notice.size() - 1) +
                            testing::shownPaths(".2.\nCannot open file Base\\Words.Dat.\nНе "
                                                "удалось открыть /home/user/Base/Words.Dat: нет "
                                                "такого файла."));
}

// A startup load that fails is told on its first attempt only; the input
// stays locked until an attempt succeeds.
TEST_F(SessionTest, FailingStartupIsToldOnce) {
  base.remove("Words.Dat");
  EXPECT_EQ(session.create(),
            testing::shownPaths("Cannot open file Base\\Words.dat.\nНе удалось открыть "
                                "/home/user/Base/Words.dat: нет такого файла."));
  for (int attempt = 0; attempt < 3; ++attempt) {
    const Session::Startup step = session.startup();
    EXPECT_FALSE(step.loaded) << attempt;
    EXPECT_EQ(step.error, attempt == 0 ? std::optional<std::string>(testing::shownPaths(
                                             "Cannot open file Base\\Words.Dat.\nНе "
                                             "удалось открыть /home/user/Base/"
                                             "Words.Dat: нет такого файла."))
                                       : std::nullopt)
        << attempt;
    EXPECT_FALSE(session.inputEditable()) << attempt;
    EXPECT_EQ(session.loadState(), "Идёт загрузка подождите...") << attempt;
  }
  base.writePlain("Words.Dat", cpLines({"Фразы", "А^", "Б^"}));
  EXPECT_TRUE(session.startup().loaded);
  EXPECT_EQ(session.learnedText(), "Загружено фраз выученных программой: 2");
}

TEST_F(SessionTest, SayShowsTheLinesInUtf8) {
  session.startup();
  random.script({0});
  const Session::Said said = session.say("привет");
  EXPECT_TRUE(said.shown);
  EXPECT_EQ(said.phrase, "Привет.");
  EXPECT_EQ(said.reply, "Ну и?");
  EXPECT_EQ(said.result.source, ReplySource::kMemory);
  EXPECT_EQ(said.error, "");
  EXPECT_EQ(said.refusal, "");
  EXPECT_EQ(session.conversation().PrevReply, testing::cp("Ну и?"));
}

TEST_F(SessionTest, LineThatCannotBeTypedIsRefusedWithItsReason) {
  session.startup();
  struct Case {
    const char* name;
    std::string line;
    const char* refusal;
  } cases[] = {
      {"emoji", "привет 😀", "Символа «😀» нет в кодировке Windows-1251: фраза не сказана."},
      {"Chinese", "你好", "Символа «你» нет в кодировке Windows-1251: фраза не сказана."},
      {"invalid UTF-8", "\xEF\xF0\xE8", "Строка не в кодировке UTF-8: фраза не сказана."},
  };
  for (const Case& c : cases) {
    const Session::Said said = session.say(c.line);
    EXPECT_FALSE(said.shown) << c.name;
    EXPECT_EQ(said.refusal, c.refusal) << c.name;
    EXPECT_EQ(random.reseeds, 0) << c.name << ": no command started";
  }
  EXPECT_FALSE(session.say("").shown);
}

TEST_F(SessionTest, FailedSayShowsNothingAndTellsTheError) {
  session.startup();
  base.remove("Povtor.Dat");
  random.script({0});
  ASSERT_TRUE(session.say("привет").shown);
  const Session::Said said = session.say("привет");
  EXPECT_FALSE(said.shown);
  EXPECT_EQ(said.error,
            testing::shownPaths("Cannot open file Base\\Povtor.Dat.\nНе удалось открыть "
                                "/home/user/Base/Povtor.Dat: нет такого файла."));
}

// A window's command waits two seconds for a folder that another program
// holds, then tells so and changes nothing; an idle remark is put off
// without a word.
TEST_F(SessionTest, BusyFolderAfterTwoSeconds) {
  session.startup();
  BaseFolder other(base.location(), base.env());
  const BaseFolder::Lock held = other.lock();
  const std::string wordsBefore = base.raw("Words.Dat");

  random.script({0});
  const Session::Said said = session.say("привет");
  EXPECT_FALSE(said.shown);
  EXPECT_EQ(said.error, "База занята другой программой. Повторите позже.");
  EXPECT_EQ(base.memory()->waited(), kViewLockWait);
  EXPECT_EQ(base.raw("Words.Dat"), wordsBefore);

  ticks(39, 40);
  const Session::Idle idle = tick(40);
  EXPECT_FALSE(idle.remark);
  EXPECT_EQ(idle.error, "") << "a busy folder puts the remark off silently";
  EXPECT_EQ(session.conversation().IdleCount, 40);
}

TEST_F(SessionTest, IdleRemarkIsShownInUtf8) {
  session.startup();
  ticks(39, 40);
  const Session::Idle idle = tick(40, {0});
  EXPECT_EQ(idle.remark, std::optional<std::string>("Скучно."));
  EXPECT_EQ(idle.error, "");
}

// A lasting failure is tried on every tick from the threshold on and told on
// the first of them only, until an idle period ends with a remark.
TEST_F(SessionTest, MissingPauseIsToldOncePerIdlePeriod) {
  session.startup();
  base.remove("Pause.Dat");
  ticks(39, 40);
  auto failingTick = [&](int count, bool told) {
    const Session::Idle idle = tick(40);
    EXPECT_FALSE(idle.remark) << "tick " << count;
    EXPECT_EQ(idle.error, told
                              ? testing::shownPaths("Cannot open file Base\\Pause.Dat.\nНе удалось "
                                                    "открыть /home/user/Base/Pause.Dat: нет "
                                                    "такого файла.")
                              : "")
        << "tick " << count;
    EXPECT_EQ(session.conversation().IdleCount, count);
  };
  failingTick(40, true);
  failingTick(41, false);
  failingTick(42, false);

  base.writePlain("Pause.Dat", cpLines({"Скучно."}));
  EXPECT_TRUE(tick(40, {0}).remark);
  EXPECT_EQ(session.conversation().IdleCount, 0);
  base.remove("Pause.Dat");
  ticks(39, 40);
  failingTick(40, true);
  failingTick(41, false);
}

// A completed say command ends the idle period of a failure too.
TEST_F(SessionTest, SayEndsTheIdlePeriodOfAFailure) {
  session.startup();
  base.remove("Pause.Dat");
  ticks(39, 40);
  EXPECT_NE(tick(40).error, "");
  EXPECT_EQ(tick(40).error, "");
  random.script({0});
  ASSERT_TRUE(session.say("привет").shown);
  ticks(39, 40);
  EXPECT_NE(tick(40).error, "");
}

TEST_F(SessionTest, GatingFollowsTheInputAndTheTeach) {
  EXPECT_TRUE(session.sayEnabled(true));
  EXPECT_FALSE(session.sayEnabled(false));
  session.startup();
  session.teachStarted();
  EXPECT_FALSE(session.sayEnabled(true));
  EXPECT_FALSE(session.inputEditable());
  EXPECT_FALSE(session.say("привет").shown) << "no command while a teach runs";
  EXPECT_EQ(random.reseeds, 0);
  EXPECT_FALSE(session.idleTick().remark);
  EXPECT_EQ(session.conversation().IdleCount, 0) << "no tick counts while a teach runs";

  session.teachEnded(995);
  EXPECT_TRUE(session.sayEnabled(true));
  EXPECT_TRUE(session.inputEditable());
  EXPECT_EQ(session.learnedText(), "Загружено фраз выученных программой: 995");
  session.teachStarted();
  session.teachEnded(std::nullopt);
  EXPECT_EQ(session.learnedText(), "Загружено фраз выученных программой: 995")
      << "a teach that saved nothing leaves the count";
}

// After a new dialogue the previous phrase is no longer the line before the
// last: the same phrase again is no repeat.
TEST_F(SessionTest, NewDialogueForgetsTheShownLines) {
  session.startup();
  random.script({0});
  ASSERT_TRUE(session.say("привет").shown);
  session.newDialogue();
  random.script({0});
  EXPECT_EQ(session.say("привет").result.source, ReplySource::kMemory);
  random.script({0});
  EXPECT_EQ(session.say("привет").result.source, ReplySource::kRepeat);
}

}  // namespace
}  // namespace sobesednik

namespace sobesednik {
namespace {

// «Забыть последний урок»: three phrases, two lessons taken back, the files
// as after the first phrase, the lines to grey, and a phrase that learned
// nothing passed over with a word.
TEST_F(SessionTest, ForgettingLessonsTakesTheFilesAndTheDialogueBack) {
  base.writePlain("Words.Dat", {testing::cp("Фразы"), testing::cp("НУ И?^")});
  ASSERT_TRUE(session.startup().loaded);
  EXPECT_EQ(session.forgetLastLesson().notice, "Забывать нечего: эти фразы ничему не научили.");

  auto say = [&](std::string_view utf8) {
    random.script({0});
    return session.say(utf8);
  };
  auto files = [&] {
    return std::vector<std::vector<std::string>>{base.lines("Words.Dat"), base.lines("W1.Dat"),
                                                 base.lines("W2.Dat")};
  };
  say("привет");  // lines 0, 1: the first phrase learns nothing
  const auto afterFirst = files();
  say("пока");  // lines 2, 3: filed, a key, a reply attached to «НУ И?»
  ticks(39, 40);
  ASSERT_EQ(tick(40, {0}).remark, "Скучно.");  // line 4
  say("как дела?");                            // lines 5, 6: filed and a key
  say("как дела?");                            // lines 7, 8: a repeat learns nothing

  Session::Forgot forgot = session.forgetLastLesson();
  EXPECT_EQ(forgot.takenBackFrom, 5u);
  EXPECT_EQ(forgot.notice, "Урок фразы «Как дела?» забыт. Пропущено фраз без урока: 1.");
  forgot = session.forgetLastLesson();
  EXPECT_EQ(forgot.takenBackFrom, 2u);
  EXPECT_EQ(forgot.notice, "Урок фразы «Пока.» забыт.");
  EXPECT_EQ(files(), afterFirst);
  EXPECT_EQ(session.conversation().PrevReply, testing::cp("Ну и?"));
  forgot = session.forgetLastLesson();
  EXPECT_EQ(forgot.takenBackFrom, std::nullopt);
  EXPECT_EQ(forgot.notice, "Забывать нечего: эти фразы ничему не научили.");

  // The next phrase counts its lines on from the greyed ones.
  say("пока");
  EXPECT_EQ(session.forgetLastLesson().takenBackFrom, 9u);
  EXPECT_EQ(files(), afterFirst);
}

TEST_F(SessionTest, ForgettingTellsWhatWasNoLongerThereAndWhatFailed) {
  base.writePlain("Words.Dat", {testing::cp("Фразы"), testing::cp("НУ И?^")});
  ASSERT_TRUE(session.startup().loaded);
  random.script({0});
  session.say("привет");
  random.script({0});
  session.say("пока");
  base.writePlain("W1.Dat", {testing::cp("Да.")});
  base.writePlain("Words.Dat",
                  {testing::cp("Фразы"), testing::cp("ПОКА^Ага.;"), testing::cp("НУ И?^")});
  const Session::Forgot forgot = session.forgetLastLesson();
  EXPECT_EQ(forgot.notice,
            "Урок фразы «Пока.» забыт. В базе уже не было строки «пока» в W1.Dat, ответа «Пока.» "
            "у ключа «НУ И?». Ключ «ПОКА» оставлен: у него уже есть ответы.");
  EXPECT_EQ(forgot.takenBackFrom, 2u);

  random.script({0});
  session.say("как дела?");
  base.setMode("W1.Dat", 0444);
  const auto words = base.raw("Words.Dat");
  const Session::Forgot failed = session.forgetLastLesson();
  EXPECT_EQ(failed.takenBackFrom, std::nullopt);
  EXPECT_TRUE(failed.error.starts_with("Cannot create file Base\\W1.Dat.")) << failed.error;
  EXPECT_EQ(base.raw("Words.Dat"), words);
}

}  // namespace
}  // namespace sobesednik

namespace sobesednik {
namespace {

// A whole-word key: «Почему такой ответ?» names the key as written and the
// word of the phrase that it matched, at the word's place.
TEST_F(SessionTest, WhyReplyNamesTheWordOfAWholeWordKey) {
  base.writePlain("Words.Dat", {testing::cp("Фразы"), testing::cp(" КОТ ^Мяу!;")});
  ASSERT_TRUE(session.startup().loaded);
  random.script({0});
  session.say("Скоты, кот!");
  EXPECT_EQ(session.whyReply(1),
            "В вашей фразе есть ключ « КОТ » (в словах «кот»), и это один из ответов, "
            "выученных для него: строка 2 файла Words.Dat.");
}

// «Почему такой ответ?» names each blank and what filled it, and where the
// name came from; «Забыть последний урок» takes a name back.
TEST_F(SessionTest, BlanksAreExplainedAndALearnedNameIsForgotten) {
  base.writePlain("Words.Dat", cpLines({"Фразы", "КОТОРЫЙ ЧАС^Сейчас {время}, {день недели}.;",
                                        "МЕНЯ ЗОВУТ {ИМЯ}^Привет, {имя}!;",
                                        "КАК МЕНЯ ЗОВУТ^Ты {имя}.;Не знаю.;"}));
  base.memory()->setLocalTime(localTimeOf(2024, 2, 29, 0, 0));
  ASSERT_TRUE(session.startup().loaded);
  auto say = [&](std::string_view utf8) {
    random.script({0});
    return session.say(utf8).reply;
  };
  EXPECT_EQ(say("Который час?"), "Сейчас 0:00, четверг.");
  EXPECT_EQ(session.whyReply(1),
            "В вашей фразе есть ключ «КОТОРЫЙ ЧАС» (в словах «Который час»), и это один из "
            "ответов, выученных для него: строка 2 файла Words.Dat. Пропуск «{время}» заполнен "
            "так: «0:00», по часам компьютера. Пропуск «{день недели}» заполнен так: «четверг», "
            "по часам компьютера.");
  EXPECT_EQ(say("ну, меня зовут коля"), "Привет, Коля!");
  EXPECT_EQ(session.whyReply(3),
            "В вашей фразе есть ключ «МЕНЯ ЗОВУТ {ИМЯ}» (в словах «меня зовут коля»), и это один "
            "из ответов, выученных для него: строка 3 файла Words.Dat. Пропуск «{имя}» заполнен "
            "так: «Коля»: так вы назвались во фразе «Ну, меня зовут коля.».");
  EXPECT_EQ(base.lines("Name.Dat"), cpLines({"Коля"}));

  base.writePlain("Name.Dat", cpLines({"Оля"}));
  EXPECT_EQ(say("как меня зовут?"), "Ты Оля.");
  EXPECT_EQ(session.whyReply(5),
            "В вашей фразе есть ключ «КАК МЕНЯ ЗОВУТ» (в словах «как меня зовут»), и это один из "
            "ответов, выученных для него: строка 4 файла Words.Dat. Пропуск «{имя}» заполнен "
            "так: «Оля»: это имя записано в файле Name.Dat.");

  base.writePlain("Name.Dat", cpLines({"Коля"}));
  EXPECT_EQ(session.forgetLastLesson().notice,
            "Урок фразы «Ну, меня зовут коля.» забыт. Имя «Коля» забыто. Пропущено фраз без "
            "урока: 1.");
  EXPECT_EQ(base.raw("Name.Dat"), "");
  EXPECT_EQ(session.forgetLastLesson().notice, "Забывать нечего: эти фразы ничему не научили.");
}

// «Почему такой ответ?» and «Больше так не отвечать» on the lines shown.
TEST_F(SessionTest, RepliesTellWhereTheyCameFromAndCanBeRemovedThere) {
  base.writePlain("Words.Dat", {testing::cp("Фразы"), testing::cp("ПРИВЕТ^Здравствуй!;Хай;")});
  ASSERT_TRUE(session.startup().loaded);
  auto say = [&](std::string_view utf8) {
    random.script({0});
    return session.say(utf8);
  };
  EXPECT_EQ(session.lastReply(), std::nullopt) << "nothing said yet";
  say("ну привет");  // lines 0, 1: the key «ПРИВЕТ»
  EXPECT_EQ(session.lastReply(), 1u);
  say("ну привет");  // lines 2, 3: a repeat
  say("как дела");   // lines 4, 5: from W2.Dat
  EXPECT_EQ(session.lastReply(), 5u);
  ticks(39, 40);
  ASSERT_EQ(tick(40, {0}).remark, "Скучно.");  // line 6
  EXPECT_EQ(session.lastReply(), 6u) << "a remark is the last reply too";

  EXPECT_FALSE(session.isReply(0));
  EXPECT_EQ(session.whyReply(0), "");
  EXPECT_EQ(session.whyReply(1),
            "В вашей фразе есть ключ «ПРИВЕТ» (в словах «привет»), и это один из ответов, "
            "выученных для него: строка 2 файла Words.Dat.");
  EXPECT_EQ(session.whyReply(3),
            "Вы повторили свою прошлую фразу, и это замечание о повторе: строка 1 файла "
            "Povtor.Dat.");
  EXPECT_EQ(session.whyReply(5),
            "Ни одного ключа в вашей фразе нет, и это ответ из памяти: так человек когда-то "
            "ответил на утверждение собеседника (строка 1 файла W2.Dat).");
  EXPECT_EQ(session.whyReply(6),
            "Вы долго молчали, и собеседник заговорил сам: строка 1 файла Pause.Dat.");
  EXPECT_FALSE(session.isReply(7));

  EXPECT_EQ(session.neverAgain(1).notice, "Этот ответ удалён у ключа «ПРИВЕТ» в Words.Dat.");
  EXPECT_EQ(base.lines("Words.Dat"), testing::cpLines({"Фразы", "ПРИВЕТ^Хай;", "КАК ДЕЛА^"}));
  EXPECT_EQ(session.neverAgain(1).notice, "Этого ответа в Words.Dat уже нет.");
  EXPECT_EQ(session.neverAgain(3).notice,
            "Последняя строка Povtor.Dat остаётся: без неё нет ответа.");
  EXPECT_EQ(session.neverAgain(5).notice, "Эта строка удалена из W2.Dat.");
  EXPECT_EQ(session.neverAgain(0).notice, "");

  base.setMode("Pause.Dat", 0444);
  base.writePlain("Pause.Dat", {testing::cp("Скучно."), testing::cp("Ну?")});
  const Session::Removed failed = session.neverAgain(6);
  EXPECT_TRUE(failed.error.starts_with("Cannot create file Base\\Pause.Dat.")) << failed.error;

  session.newDialogue();
  EXPECT_FALSE(session.isReply(1));
  EXPECT_EQ(session.lastReply(), std::nullopt) << "a new dialogue has none";
}

}  // namespace
}  // namespace sobesednik
