/*
 * Checks the idle remark. drawIdleThreshold draws below(60), adds one and redraws while the result
 * is under 40. Each ReplyEngine::idleTick counts one tick, and once the count reaches that tick's
 * threshold it shows a random Pause.Dat line and resets the count. ScriptedRandom hands out the
 * scripted draws in order and records each bound asked for, so tests script the threshold draw
 * first and the line draw second.
 */
#include <gtest/gtest.h>

#include "base_file_error.h"
#include "idle_remark.h"
#include "reply_engine.h"
#include "test_support.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::ScriptedRandom;

// In case three, draws 0 and 38 give thresholds 1 and 39, both under 40, so they are redrawn, and
// 44 gives 45; every draw comes with one reseed.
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
      // threshold - 1 because the drawn threshold is draw + 1; one scripted draw is enough for a
      // tick that stays under its threshold.
      random.script({static_cast<std::size_t>(threshold - 1)});
      remark();
    }
  }
  // One tick; a remark it makes is shown.
  void remark() {
    if (std::optional<std::string> line = engine.idleTick()) shown.push_back(*line);
  }

  std::vector<std::string> shown;  // the remarks, each a red line
  ScriptedRandom random;
  // random is declared before engine, so it is constructed before the engine receives it.
  ReplyEngine engine{folder(), random};
};

TEST_F(IdleTickTest, RemarkWhenTheCountReachesTheThreshold) {
  writeBase("Pause.Dat", {"Скучно.", "Ты тут?", "Ау!"});
  tick(44, 45);
  EXPECT_EQ(engine.state().IdleCount, 44);
  EXPECT_TRUE(shown.empty());
  // On tick 45 the count of 45 meets threshold 45, and below(3) returns 2, the third line.
  random.script({44, 2});  // threshold 45, then line 2 of 3
  random.requests.clear();
  remark();
  EXPECT_EQ(random.requests, (std::vector<std::size_t>{60, 3}));
  EXPECT_EQ(shown, std::vector<std::string>{cp("Ау!")});
  EXPECT_EQ(engine.state().LastReply, cp("Ау!"));
  // A remark starts a new idle stretch: the count returns to 0 and the previous reply and its key
  // are emptied.
  EXPECT_EQ(engine.state().IdleCount, 0);
  EXPECT_EQ(engine.state().PrevReply, "");
  EXPECT_EQ(engine.state().PrevReplyKey, "");
}

// Thresholds 40 and 60 are the lowest and highest the draw allows.
TEST_F(IdleTickTest, NoRemarkBeforeTickFortyAndAlwaysByTickSixty) {
  writeBase("Pause.Dat", {"Скучно."});
  tick(39, 40);
  EXPECT_TRUE(shown.empty()) << "ticks 1 to 39, lowest threshold";
  tick(20, 60);
  EXPECT_TRUE(shown.empty()) << "ticks 40 to 59, highest threshold";
  random.script({59, 0});
  remark();
  EXPECT_EQ(shown.size(), 1u) << "tick 60";
}

// Tick 41 is short of the earlier threshold 60 but meets a fresh 40.
TEST_F(IdleTickTest, ThresholdIsDrawnAnewEveryTick) {
  writeBase("Pause.Dat", {"Скучно."});
  tick(40, 60);
  random.script({39, 0});  // tick 41 draws 40: 41 >= 40
  remark();
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(IdleTickTest, EmptyPauseGivesAnEmptyRedLine) {
  writeBase("Pause.Dat", {});
  tick(39, 40);
  random.script({39, 0});
  remark();
  EXPECT_EQ(shown, std::vector<std::string>{""});
  EXPECT_EQ(engine.state().IdleCount, 0);
}

// A lasting failure is tried again on every tick from the threshold on; the
// count keeps the value of each failing tick.
TEST_F(IdleTickTest, MissingPauseKeepsTheCountAndFailsEveryTick) {
  tick(39, 40);
  for (int count = 40; count <= 42; ++count) {
    random.script({39});
    testing::expectBaseFileError([&] { engine.idleTick(); }, BaseFileError::Kind::kCannotOpen,
                                 "Cannot open file Base\\Pause.Dat",
                                 "tick " + std::to_string(count));
    EXPECT_EQ(engine.state().IdleCount, count);
  }
  // Once the file exists, the next tick (count 43) meets threshold 40, remarks and resets.
  writeBase("Pause.Dat", {"Скучно."});
  random.script({39, 0});
  remark();
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(engine.state().IdleCount, 0);
}

}  // namespace
}  // namespace sobesednik
