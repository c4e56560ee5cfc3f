// Taking back what say commands learned: each kind of lesson, newest first,
// leaves the files as they were before the command and the conversation as
// if the command had never been said; what another program added since
// stays; an addition that is gone is reported and the rest is removed.
#include "forget_lesson.h"

#include <gtest/gtest.h>

#include "base_file_error.h"
#include "base_names.h"
#include "reply_engine.h"
#include "test_support.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;
using testing::ScriptedRandom;
using Lines = std::vector<std::string>;

const char* const kFiles[] = {"Words.Dat", "W1.Dat", "W2.Dat"};

class ForgetLessonTest : public testing::BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    writeStarterBase();
    writeBase("Words.Dat", {"Фразы", "НУ И?^"});
  }
  SayResult say(ReplyEngine& engine, const char* utf8) {
    random.script({0});
    std::optional<SayResult> result = engine.say(cp(utf8));
    if (!result) ADD_FAILURE() << utf8 << ": nothing said";
    return result.value_or(SayResult{});
  }
  std::vector<Lines> files() const {
    std::vector<Lines> lines;
    for (const char* file : kFiles) lines.push_back(readBase(file));
    return lines;
  }

  ScriptedRandom random;
  ReplyEngine engine{folder(), random};
};

TEST_F(ForgetLessonTest, EachLessonTakenBackNewestFirstLeavesTheFilesAsBeforeIt) {
  struct Command {
    const char* input;
    bool filed, keyLearned, replyAttached;
    const char* what;
  } commands[] = {
      {"привет", false, false, false, "the first command learns nothing"},
      {"пока", true, true, true, "filed, a new key, a reply attached to a key that existed"},
      {"пока", false, false, false, "a repeat learns nothing"},
      {"как дела?", true, true, false, "filed and a new key"},
      {"пока", true, false, false, "filed only: the key is known"},
  };
  struct Said {
    ReplyEngine::Mark mark;
    Lesson lesson;
    std::vector<Lines> filesBefore;
  };
  std::vector<Said> said;
  for (const Command& c : commands) {
    Said entry{engine.mark(), {}, files()};
    entry.lesson = say(engine, c.input).lesson;
    EXPECT_EQ(entry.lesson.filed(), c.filed) << c.what;
    EXPECT_EQ(entry.lesson.keyLearned(), c.keyLearned) << c.what;
    EXPECT_EQ(entry.lesson.replyAttached(), c.replyAttached) << c.what;
    said.push_back(std::move(entry));
  }
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "ПОКА^", "НУ И?^Пока.;", "КАК ДЕЛА?^"}));

  for (std::size_t k = said.size(); k-- > 0;) {
    const char* what = commands[k].what;
    if (!said[k].lesson.learnedAnything()) continue;
    const ForgetOutcome outcome = engine.forget(said[k].lesson);
    EXPECT_TRUE(outcome.whole()) << what;
    EXPECT_EQ(outcome.filedLineGone, commands[k].filed) << what;
    EXPECT_EQ(outcome.keyGone, commands[k].keyLearned) << what;
    EXPECT_EQ(outcome.replyGone, commands[k].replyAttached) << what;
    EXPECT_EQ(files(), said[k].filesBefore) << what;
    engine.restore(said[k].mark);
  }
}

// Once a lesson is taken back and the conversation put back, the next phrase
// is answered as if the forgotten one had never been said.
TEST_F(ForgetLessonTest, TheConversationGoesBackWithTheLesson) {
  say(engine, "привет");
  const ReplyEngine::Mark mark = engine.mark();
  const SayResult forgotten = say(engine, "пока");
  engine.forget(forgotten.lesson);
  engine.restore(mark);
  const SayResult next = say(engine, "как дела?");
  const std::vector<Lines> after = files();

  // An engine on a fresh copy of the base that never heard «пока».
  writeStarterBase();
  writeBase("Words.Dat", {"Фразы", "НУ И?^"});
  ReplyEngine fresh(folder(), random);
  say(fresh, "привет");
  const SayResult expected = say(fresh, "как дела?");
  EXPECT_EQ(next.reply, expected.reply);
  EXPECT_EQ(next.lesson.filedIn, expected.lesson.filedIn);
  EXPECT_EQ(next.lesson.keyLine, expected.lesson.keyLine);
  EXPECT_EQ(next.lesson.attachedKey, expected.lesson.attachedKey);
  EXPECT_EQ(after, files());
  EXPECT_EQ(engine.state().PrevReply, fresh.state().PrevReply);
}

// What another program learned after the lesson stays: a line filed after
// it, a reply attached after it to the same key, a key line added after it.
TEST_F(ForgetLessonTest, WhatAnotherProgramAddedSinceStays) {
  say(engine, "привет");
  const SayResult lesson = say(engine, "пока");
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "ПОКА^", "НУ И?^Пока.;"}));
  // Another program on the same files, through a folder object of its own.
  BaseFolder otherFolder(folder().location(), folder().env());
  ReplyEngine other(otherFolder, random);
  say(other, "здравствуй");   // its first command: «Ну и?», nothing learned
  say(other, "ну и хорошо");  // filed in W1, a new key, attached to «НУ И?»
  EXPECT_EQ(readBase("Words.Dat"),
            cpLines({"Фразы", "ПОКА^", "НУ И ХОРОШО^", "НУ И?^Пока.;Ну и хорошо.;"}));
  EXPECT_EQ(readBase("W1.Dat"), cpLines({"Да.", "пока", "ну и хорошо"}));

  const ForgetOutcome outcome = engine.forget(lesson.lesson);
  EXPECT_TRUE(outcome.whole());
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "НУ И?^Ну и хорошо.;", "НУ И ХОРОШО^"}));
  EXPECT_EQ(readBase("W1.Dat"), cpLines({"Да.", "ну и хорошо"}));
}

// An addition that is no longer there is reported, and the rest goes.
TEST_F(ForgetLessonTest, AnAdditionThatIsGoneIsReportedAndTheRestRemoved) {
  say(engine, "привет");
  const SayResult said = say(engine, "пока");
  writeBase("W1.Dat", {"Да."});  // the filed line removed by hand
  const ForgetOutcome outcome = engine.forget(said.lesson);
  EXPECT_TRUE(outcome.filedLineMissing);
  EXPECT_FALSE(outcome.whole());
  EXPECT_TRUE(outcome.keyGone);
  EXPECT_TRUE(outcome.replyGone);
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "НУ И?^"}));

  // A key line that holds replies given since stays.
  const SayResult keyed = say(engine, "как дела?");  // key КАК ДЕЛА?^
  writeBase("Words.Dat", {"Фразы", "НУ И?^", "КАК ДЕЛА?^Хорошо.;"});
  const ForgetOutcome kept = engine.forget(keyed.lesson);
  EXPECT_TRUE(kept.keyKept);
  EXPECT_FALSE(kept.keyGone);
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "НУ И?^", "КАК ДЕЛА?^Хорошо.;"}));
}

// The changed files change together: when one cannot be written, none is.
TEST_F(ForgetLessonTest, AFileThatCannotBeWrittenLeavesEveryFileAsItWas) {
  say(engine, "привет");
  const SayResult said = say(engine, "пока");
  const std::vector<Lines> before = files();
  makeReadOnly("W1.Dat");
  EXPECT_THROW(engine.forget(said.lesson), BaseFileError);
  EXPECT_EQ(files(), before);
}

// A reply attached to the key line that the same command added (the user
// said back the system's last reply) goes with that key line.
TEST_F(ForgetLessonTest, ReplyAttachedToItsOwnNewKey) {
  writeBase("W2.Dat", {"Вот как?"});
  say(engine, "привет");                           // «Вот как?»
  const SayResult said = say(engine, "вот как?");  // key ВОТ КАК?^ found as PrevReplyKey
  ASSERT_TRUE(said.lesson.keyLearned());
  ASSERT_TRUE(said.lesson.replyAttached());
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "НУ И?^", "ВОТ КАК?^Вот как?;"}));
  const ForgetOutcome outcome = engine.forget(said.lesson);
  EXPECT_TRUE(outcome.whole());
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "НУ И?^"}));
}

}  // namespace
}  // namespace sobesednik
