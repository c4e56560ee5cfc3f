// Teaching from a text: the same Base files as saying the lines one by one,
// each changed file written once, nothing written when cancelled or failed,
// the folder locked throughout.
#include "teach.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include "base_file_error.h"
#include "expect_error.h"
#include "reply_engine.h"
#include "save_counting_env.h"
#include "seeded_random.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;
using testing::TestBase;

using testing::SaveCountingEnv;

// Both runs of a test start from these same bytes: Words.Dat holds a header and two key lines,
// W1.Dat two lines and W2.Dat three.
void writeBase(TestBase& base) {
  base.writePlain("Words.Dat",
                  cpLines({"Фразы", "ПРИВЕТ^Привет!;Здравствуй.;", "КАК ДЕЛА^Хорошо.;"}));
  base.writePlain("W1.Dat", cpLines({"Да.", "Не знаю."}));
  base.writePlain("W2.Dat", cpLines({"Ну и?", "Понятно.", "Расскажи ещё."}));
  base.writePlain("Povtor.Dat", cpLines({"Ты повторяешься."}));
  base.writePlain("X.Dat", cpLines({"Не груби."}));
  base.writePlain("Pause.Dat", cpLines({"Скучно."}));
}

// Lines that reach every stage: keys, rudeness, repeats, questions and
// statements that are filed and learned, answers that get attached.
std::vector<TeachLine> variedLines() {
  const char* phrases[] = {"привет",     "как дела?",    "хорошо",      "хорошо",      "ты дура",
                           "а ты кто?",  "я человек",    "что делаешь", "читаю книгу", "какую?",
                           "интересную", "ну и?",        "понятно",     "пока",        "как дела",
                           "нормально",  "расскажи ещё", "не знаю",     "да.",         "Да."};
  std::vector<TeachLine> lines;
  std::size_t number = 0;
  for (int round = 0; round < 12; ++round) {
    for (const char* phrase : phrases) {
      std::string text = cp(phrase);
      // In rounds 1, 4, 7 and 10, every line not ending in '?' gets the round number added, so
      // those rounds carry texts that differ from the other rounds'.
      if (round % 3 == 1 && text.back() != '?') text += " " + std::to_string(round);
      lines.push_back({++number, text});
    }
  }
  return lines;
}

TEST(TeachTest, LeavesTheBaseAsSayingTheLinesOneByOneDoes) {
  const std::vector<TeachLine> lines = variedLines();

  TestBase byHand;
  writeBase(byHand);
  SeededRandom handRandom(42);
  // This is the same seed as teachRandom, so both runs draw alike and their files can match byte
  // for byte.
  ReplyEngine engine(byHand.folder(), handRandom);
  engine.startupLoad();
  std::size_t memoryReplies = 0;
  for (const TeachLine& line : lines)
    memoryReplies += engine.say(line.text).value().source == ReplySource::kMemory;

  TestBase taught;
  writeBase(taught);
  SeededRandom teachRandom(42);
  std::atomic<bool> cancel{false};
  const TeachSummary summary = teach(taught.folder(), teachRandom, lines, nullptr, cancel);

  EXPECT_EQ(taught.rawFiles(), byHand.rawFiles());
  EXPECT_EQ(summary.said, lines.size());
  EXPECT_EQ(summary.byRepeat + summary.byRudeness + summary.byKeyword + summary.byMemory,
            lines.size());
  EXPECT_EQ(summary.byMemory, memoryReplies);
  EXPECT_GT(summary.byRepeat, 0u);
  EXPECT_GT(summary.byRudeness, 0u);
  EXPECT_GT(summary.byKeyword, 0u);
  EXPECT_GT(summary.filedW1, 0u);
  EXPECT_GT(summary.filedW2, 0u);
  EXPECT_GT(summary.repliesAttached, 0u);
  // learnedBefore counts the two key lines that writeBase puts in Words.Dat, and each key learned
  // adds one to it.
  EXPECT_EQ(summary.learnedBefore, 2);
  EXPECT_EQ(summary.learnedAfter, 2 + static_cast<long long>(summary.keysLearned));
  // W1.Dat and W2.Dat start with 2 and 3 lines, and every line filed adds one, so the hand-said
  // base must hold 5 plus the filed count.
  EXPECT_EQ(byHand.lines("W1.Dat").size() + byHand.lines("W2.Dat").size(),
            5 + summary.filedW1 + summary.filedW2);
}

TEST(TeachTest, WritesEachChangedFileOnceAndHoldsTheLock) {
  // TestBase takes ownership of env through the unique_ptr; the raw pointer is kept only to read
  // the save count afterwards.
  auto* env = new SaveCountingEnv;
  TestBase base{std::unique_ptr<MemoryEnv>(env)};
  writeBase(base);
  // A second BaseFolder on the same location tries the lock from outside while teach runs.
  BaseFolder other(base.location(), base.env());
  SeededRandom random(1);
  std::atomic<bool> cancel{false};
  int lockedOut = 0;
  teach(
      base.folder(), random, variedLines(),
      [&](std::size_t) {
        try {
          other.lock(std::chrono::milliseconds(0));
        } catch (const BaseFileError&) {
          ++lockedOut;
        }
      },
      cancel);
  EXPECT_EQ(env->saves, 4) << "Words.Dat, W1.Dat and W2.Dat, once each, and the commit's journal";
  EXPECT_EQ(lockedOut, static_cast<int>(variedLines().size()));
  EXPECT_TRUE(other.lock(std::chrono::milliseconds(0)).held()) << "free after the teach";
}

TEST(TeachTest, CancelledOrFailedTeachLeavesEveryFile) {
  // There are three ways to stop: cancel at half the lines, cancel after the last line but before
  // the files are written, and a W1.Dat that cannot be written.
  for (const char* how : {"cancelled half way", "cancelled before saving", "W1.Dat read-only"}) {
    TestBase base;
    writeBase(base);
    const std::string what = how;
    if (what == "W1.Dat read-only") base.setMode("W1.Dat", 0444);
    const auto before = base.rawFiles();
    const std::vector<TeachLine> lines = variedLines();
    SeededRandom random(3);
    std::atomic<bool> cancel{false};
    // done is the count of lines said so far; setting cancel when it reaches lines.size() stops
    // teach after every line but before it saves.
    auto progress = [&](std::size_t done) {
      if ((what == "cancelled half way" && done == lines.size() / 2) ||
          (what == "cancelled before saving" && done == lines.size()))
        cancel = true;
    };
    if (what == "W1.Dat read-only") {
      testing::expectBaseFileError([&] { teach(base.folder(), random, lines, progress, cancel); },
                                   BaseFileError::Kind::kCannotCreate,
                                   "Cannot create file Base\\W1.Dat", how);
    } else {
      const TeachSummary summary = teach(base.folder(), random, lines, progress, cancel);
      EXPECT_TRUE(summary.cancelled) << how;
    }
    // In every case each file keeps its old bytes, the folder is left not deferring, and only the
    // six files remain.
    EXPECT_EQ(base.rawFiles(), before) << how;
    EXPECT_FALSE(base.folder().deferring()) << how;
    EXPECT_EQ(base.entries().size(), 6u) << how << ": no temporary file";
  }
}

}  // namespace
}  // namespace sobesednik
