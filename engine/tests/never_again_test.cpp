// Where each reply came from, and «Больше так не отвечать» removing it there:
// a key's reply from its line (the key stays), a line from its file, the
// last line of Povtor.Dat, X.Dat or Pause.Dat refused, a reply that is gone
// or came from no line reported.
#include "never_again.h"

#include <gtest/gtest.h>

#include "base_names.h"
#include "reply_engine.h"
#include "test_support.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;
using testing::ScriptedRandom;

// The fixture overwrites Words.Dat and Povtor.Dat from the starter base with known lines. «ПРИВЕТ»
// has two replies and Povtor.Dat has two lines, so draws 0 and 1 pick known texts.
class NeverAgainTest : public testing::BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    writeStarterBase();
    writeBase("Words.Dat", {"Фразы", "ПРИВЕТ^Здравствуй!;Хай;"});
    writeBase("Povtor.Dat", {"Ты повторяешься.", "Опять?"});
  }
  // A say that yields no result becomes a default SayResult, whose empty reply and origin the last
  // test relies on.
  SayResult say(const char* utf8, std::vector<std::size_t> draws = {0}) {
    random.script(std::move(draws));
    return engine.say(cp(utf8)).value_or(SayResult{});
  }
  NeverAgainOutcome neverAgain(const SayResult& said) {
    return engine.neverAgain(said.origin, said.reply);
  }

  ScriptedRandom random;
  // random is declared before engine, so it already exists when engine is built with a reference
  // to it.
  ReplyEngine engine{folder(), random};
};

// keyAt is the key's offset in the folded input: «ну привет» puts «ПРИВЕТ» at 3. Repeat, rudeness
// and memory replies carry an empty key.
TEST_F(NeverAgainTest, EachReplyKnowsWhereItCameFrom) {
  const struct {
    const char* input;
    std::vector<std::size_t> draws;
    ReplySource source;
    std::string_view file;
    std::optional<std::size_t> line;
    const char* key;
    std::size_t keyAt;
  } cases[] = {
      {"привет", {1}, ReplySource::kKeyword, kWordsDat, 1, "ПРИВЕТ", 0},
      {"ну привет", {0}, ReplySource::kKeyword, kWordsDat, 1, "ПРИВЕТ", 3},
      {"ну привет", {1}, ReplySource::kRepeat, kPovtorDat, 1, "", 0},
      {"ты дура", {0}, ReplySource::kRudeness, kXDat, 0, "", 0},
      {"как дела?", {0}, ReplySource::kMemory, kW1Dat, 0, "", 0},
  };
  for (const auto& c : cases) {
    const SayResult said = say(c.input, c.draws);
    EXPECT_EQ(said.origin.source, c.source) << c.input;
    EXPECT_EQ(said.origin.file, c.file) << c.input;
    EXPECT_EQ(said.origin.line, c.line) << c.input;
    EXPECT_EQ(said.origin.key, cp(c.key)) << c.input;
    EXPECT_EQ(said.origin.keyAt, c.keyAt) << c.input;
  }
  for (int tick = 1; tick < 60; ++tick) {
    random.script({59});  // threshold 60
    ASSERT_FALSE(engine.idleTick());
  }
  random.script({59, 0});
  ASSERT_TRUE(engine.idleTick());
  EXPECT_EQ(engine.remarkOrigin().source, ReplySource::kIdle);
  EXPECT_EQ(engine.remarkOrigin().file, kPauseDat);
  EXPECT_EQ(engine.remarkOrigin().line, 0u);
}

// The first removal leaves «ПРИВЕТ^Хай;». Asking again with the same origin finds nothing, and the
// second reply goes too, leaving the bare key. W2.Dat is untouched throughout.
TEST_F(NeverAgainTest, AKeysReplyGoesFromItsLineAndTheKeyStays) {
  const SayResult first = say("привет", {0});
  EXPECT_EQ(first.reply, cp("Здравствуй!"));
  const std::size_t builds = engine.readBase().wordsIndex.builds();
  EXPECT_EQ(neverAgain(first), NeverAgainOutcome::kRemoved);
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "ПРИВЕТ^Хай;"}));
  EXPECT_EQ(neverAgain(first), NeverAgainOutcome::kNotFound) << "already gone";
  const SayResult second = say("привет, друг", {0});
  EXPECT_EQ(second.reply, cp("Хай"));
  EXPECT_EQ(neverAgain(second), NeverAgainOutcome::kRemoved);
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "ПРИВЕТ^"}));
  EXPECT_EQ(readBase("W2.Dat"), cpLines({"Ну и?"}));
  EXPECT_EQ(engine.readBase().wordsIndex.builds(), builds) << "the key index followed";
}

// A key's reply that a person typed once stands in W1.Dat or W2.Dat as
// typed; shown as the reply, it goes from there too, or the memory stage
// would give it again.
TEST_F(NeverAgainTest, AKeysReplyTakesTheInputsShownAsItWithIt) {
  writeBase("Words.Dat", {"Фразы", "ПРИВЕТ^Синий трактор едет.;Хай;"});
  writeBase("W1.Dat", {"синий трактор едет", "Да."});
  writeBase("W2.Dat", {"синий трактор едет,", "синий трактор", "Ну и?"});
  const SayResult said = say("привет", {0});
  ASSERT_EQ(said.reply, cp("Синий трактор едет."));
  // W1 «синий трактор едет» and W2 «синий трактор едет,» go with the reply. «синий трактор», which
  // is only part of it, stays.
  EXPECT_EQ(neverAgain(said), NeverAgainOutcome::kRemoved);
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "ПРИВЕТ^Хай;"}));
  EXPECT_EQ(readBase("W1.Dat"), cpLines({"Да."}));
  EXPECT_EQ(readBase("W2.Dat"), cpLines({"синий трактор", "Ну и?"}));
}

// Povtor.Dat loses a line while it has two, but its last line is refused and the file is kept.
TEST_F(NeverAgainTest, ALineGoesFromItsFileButNotTheLastRemark) {
  say("ну", {0});
  const SayResult repeat = say("ну", {0});
  ASSERT_EQ(repeat.origin.source, ReplySource::kRepeat);
  EXPECT_EQ(neverAgain(repeat), NeverAgainOutcome::kRemoved);
  EXPECT_EQ(readBase("Povtor.Dat"), cpLines({"Опять?"}));
  const SayResult again = say("ну", {0});
  EXPECT_EQ(again.reply, cp("Опять?"));
  EXPECT_EQ(neverAgain(again), NeverAgainOutcome::kLastLine);
  EXPECT_EQ(readBase("Povtor.Dat"), cpLines({"Опять?"}));

  const SayResult memory = say("как дела", {0});  // «Ну и?» from W2.Dat
  ASSERT_EQ(memory.origin.file, kW2Dat);
  // Unlike Povtor.Dat, W2.Dat may be emptied.
  EXPECT_EQ(neverAgain(memory), NeverAgainOutcome::kRemoved);
  EXPECT_EQ(readBase("W2.Dat"), std::vector<std::string>{});
  // «как дела» is filed in W1.Dat because the previous reply «Опять?» holds a '?'.
  EXPECT_EQ(readBase("W1.Dat"), cpLines({"Да.", "как дела"})) << "filed after «Опять?»";
}

// An empty W2.Dat gives an empty reply tied to no line, so there is nothing to remove.
TEST_F(NeverAgainTest, AReplyFromNoLineHasNothingToRemove) {
  writeBase("W2.Dat", {});
  const SayResult empty = say("как дела", {0});
  EXPECT_EQ(empty.reply, "");
  EXPECT_EQ(neverAgain(empty), NeverAgainOutcome::kNoSource);
}

}  // namespace
}  // namespace sobesednik
