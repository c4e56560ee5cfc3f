#include <gtest/gtest.h>

#include "base_file_error.h"
#include "idle_remark.h"
#include "reply_engine.h"
#include "test_support.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::ScriptedRandom;

TEST(IdleThresholdTest, RedrawsBelowFortyAfterAReseed) {
  struct Case {
    const char* name;
    std::vector<std::size_t> draws;  // each is below(60); threshold = draw + 1
    int threshold;
    int reseeds;
  } cases[] = {
      {"first draw 40", {39}, 40, 1},
      {"first draw 60", {59}, 60, 1},
      {"1 then 39 then 45", {0, 38, 44}, 45, 3},
  };
  for (const Case& c : cases) {
    ScriptedRandom random(c.draws);
    EXPECT_EQ(drawIdleThreshold(random), c.threshold) << c.name;
    EXPECT_EQ(random.reseeds, c.reseeds) << c.name;
    EXPECT_EQ(random.requests, std::vector<std::size_t>(c.draws.size(), 60)) << c.name;
  }
}

class IdleTickTest : public testing::BaseFolderTest {
 protected:
  // Ticks `n` times with the threshold drawn as `threshold` each time.
  void tick(int n, int threshold) {
    for (int i = 0; i < n; ++i) {
      random.script({static_cast<std::size_t>(threshold - 1)});
      engine.idleTick();
    }
  }

  TextInputLine input;
  LineTranscript transcript;
  ScriptedRandom random;
  ReplyEngine engine{folder(), input, transcript, random};
};

TEST_F(IdleTickTest, RemarkWhenTheCountReachesTheThreshold) {
  writeBase("Pause.Dat", {"Скучно.", "Ты тут?", "Ау!"});
  tick(44, 45);
  EXPECT_EQ(engine.state().IdleCount, 44);
  EXPECT_TRUE(transcript.lines.empty());
  random.script({44, 2});  // threshold 45, then line 2 of 3
  random.requests.clear();
  engine.idleTick();
  EXPECT_EQ(random.requests, (std::vector<std::size_t>{60, 3}));
  ASSERT_EQ(transcript.lines.size(), 1u);
  EXPECT_EQ(transcript.lines[0].first, cp("Ау!"));
  EXPECT_EQ(transcript.lines[0].second, Speaker::kSystem);
  EXPECT_EQ(engine.state().LastReply, cp("Ау!"));
  EXPECT_EQ(engine.state().IdleCount, 0);
  EXPECT_EQ(engine.state().PrevReply, "");
  EXPECT_EQ(engine.state().PrevReplyKey, "");
}

TEST_F(IdleTickTest, NoRemarkBeforeTickFortyAndAlwaysByTickSixty) {
  writeBase("Pause.Dat", {"Скучно."});
  tick(39, 40);
  EXPECT_TRUE(transcript.lines.empty()) << "ticks 1 to 39, lowest threshold";
  tick(20, 60);
  EXPECT_TRUE(transcript.lines.empty()) << "ticks 40 to 59, highest threshold";
  random.script({59, 0});
  engine.idleTick();
  EXPECT_EQ(transcript.lines.size(), 1u) << "tick 60";
}

TEST_F(IdleTickTest, ThresholdIsDrawnAnewEveryTick) {
  writeBase("Pause.Dat", {"Скучно."});
  tick(40, 60);
  random.script({39, 0});  // tick 41 draws 40: 41 >= 40
  engine.idleTick();
  EXPECT_EQ(transcript.lines.size(), 1u);
}

TEST_F(IdleTickTest, EmptyPauseGivesAnEmptyRedLine) {
  writeBase("Pause.Dat", {});
  tick(39, 40);
  random.script({39, 0});
  engine.idleTick();
  ASSERT_EQ(transcript.lines.size(), 1u);
  EXPECT_EQ(transcript.lines[0], std::make_pair(std::string(), Speaker::kSystem));
  EXPECT_EQ(engine.state().IdleCount, 0);
}

// A lasting failure is retried on every tick from the threshold on and
// reported on the first of them only, until an idle period ends.
TEST_F(IdleTickTest, MissingPauseKeepsTheCountAndIsReportedOncePerIdlePeriod) {
  auto failingTick = [&](int expectedCount, bool reported) {
    random.script({39});
    if (reported) {
      testing::expectBaseFileError([&] { engine.idleTick(); }, BaseFileError::Kind::kCannotOpen,
                                   "Cannot open file Base\\Pause.Dat",
                                   "tick " + std::to_string(expectedCount));
    } else {
      EXPECT_NO_THROW(engine.idleTick()) << "tick " << expectedCount;
    }
    EXPECT_EQ(engine.state().IdleCount, expectedCount);
    EXPECT_TRUE(transcript.lines.empty());
  };
  tick(39, 40);
  failingTick(40, true);
  failingTick(41, false);
  failingTick(42, false);

  // A remark ends the idle period; the next failure is reported again.
  writeBase("Pause.Dat", {"Скучно."});
  random.script({39, 0});
  engine.idleTick();
  EXPECT_EQ(transcript.lines.size(), 1u);
  EXPECT_EQ(engine.state().IdleCount, 0);
  transcript.lines.clear();
  removeBase("Pause.Dat");
  tick(39, 40);
  failingTick(40, true);
  failingTick(41, false);
}

// A completed say command ends the idle period too.
TEST_F(IdleTickTest, SayCommandEndsTheIdlePeriodOfAFailure) {
  writeStarterBase();
  removeBase("Pause.Dat");
  tick(39, 40);
  random.script({39});
  EXPECT_THROW(engine.idleTick(), BaseFileError);
  input.set(testing::cp("привет"));
  random.script({0});
  engine.say();
  transcript.lines.clear();
  tick(39, 40);
  random.script({39});
  EXPECT_THROW(engine.idleTick(), BaseFileError);
}

}  // namespace
}  // namespace sobesednik
