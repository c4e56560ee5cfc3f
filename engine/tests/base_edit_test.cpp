// Changing the phrase base by hand: a line found again by its text, also
// when another program moved it; a line gone since it was read reported and
// nothing changed; the last line of a remark file kept; a key that another
// line has refused; the engine's lists and key index following the change,
// the index without being built again.
#include "base_edit.h"

#include <gtest/gtest.h>

#include "base_names.h"
#include "reply_engine.h"
#include "test_support.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;
using testing::ScriptedRandom;
using Kind = BaseEditOutcome::Kind;
using Lines = std::vector<std::string>;

class BaseEditTest : public testing::BaseFolderTest {
 protected:
  void SetUp() override {
    BaseFolderTest::SetUp();
    writeStarterBase();
    writeBase("Words.Dat", {"Фразы", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА^До встречи.;"});
    writeBase("Pause.Dat", {"Ну что же ты молчишь?"});
    engine.readBase();
  }

  ScriptedRandom random;
  ReplyEngine engine{folder(), random};
};

TEST_F(BaseEditTest, ChangesTheLineReadWhereverItStandsNow) {
  const struct {
    const char* name;
    Lines wordsMeanwhile;  // what another program wrote after the read (UTF-8)
    LineChange change;     // seen and replacement UTF-8, converted below
    Kind kind;
    Lines wordsAfter;
  } cases[] = {
      {"a reply removed at its place",
       {},
       {kWordsDat, 1, "ПРИВЕТ^Здравствуй!;Хай;", "ПРИВЕТ^Хай;"},
       Kind::kDone,
       {"Фразы", "ПРИВЕТ^Хай;", "ПОКА^До встречи.;"}},
      {"a line removed after another program moved it",
       {"Фразы", "НОВЫЙ^", "ПОКА^До встречи.;", "ПРИВЕТ^Здравствуй!;Хай;"},
       {kWordsDat, 1, "ПРИВЕТ^Здравствуй!;Хай;", std::nullopt},
       Kind::kDone,
       {"Фразы", "НОВЫЙ^", "ПОКА^До встречи.;"}},
      {"a line that another program changed meanwhile",
       {"Фразы", "ПРИВЕТ^Хай;", "ПОКА^До встречи.;"},
       {kWordsDat, 1, "ПРИВЕТ^Здравствуй!;Хай;", std::nullopt},
       Kind::kGone,
       {"Фразы", "ПРИВЕТ^Хай;", "ПОКА^До встречи.;"}},
      {"the header is never taken for a key line",
       {"ПОКА^До встречи.;", "ПОКА^До встречи.;"},
       {kWordsDat, 0, "ПОКА^До встречи.;", "ПОКА^Пока.;"},
       Kind::kDone,
       {"ПОКА^До встречи.;", "ПОКА^Пока.;"}},
      {"a key changed to one that another line has",
       {},
       {kWordsDat, 2, "ПОКА^До встречи.;", "ПРИВЕТ^До встречи.;"},
       Kind::kKeyExists,
       {"Фразы", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА^До встречи.;"}},
  };
  for (const auto& c : cases) {
    SetUp();
    if (!c.wordsMeanwhile.empty()) writeBase("Words.Dat", c.wordsMeanwhile);
    LineChange change = c.change;
    change.seen = cp(change.seen);
    if (change.replacement) change.replacement = cp(*change.replacement);
    EXPECT_EQ(engine.changeLine(change).kind, c.kind) << c.name;
    EXPECT_EQ(readBase("Words.Dat"), cpLines(c.wordsAfter)) << c.name;
    // The engine's own list is the file as it stands.
    EXPECT_EQ(engine.readBase().words.lines(), cpLines(c.wordsAfter)) << c.name;
  }
}

TEST_F(BaseEditTest, KeepsTheLastLineOfARemarkFile) {
  const LineChange change{kPauseDat, 0, cp("Ну что же ты молчишь?"), std::nullopt};
  EXPECT_EQ(engine.changeLine(change).kind, Kind::kLastLine);
  EXPECT_EQ(readBase("Pause.Dat"), cpLines({"Ну что же ты молчишь?"}));
  writeBase("Pause.Dat", {"Ну что же ты молчишь?", "Скучно."});
  EXPECT_EQ(engine.changeLine(change).kind, Kind::kDone);
  EXPECT_EQ(readBase("Pause.Dat"), cpLines({"Скучно."}));
}

TEST_F(BaseEditTest, AddsAKeyLineOnlyForANewKey) {
  EXPECT_EQ(engine.addKeyLine(cp("ПРИВЕТ^Салют;")).kind, Kind::kKeyExists);
  const BaseEditOutcome added = engine.addKeyLine(cp("КАК ДЕЛА^Хорошо.;Отлично.;"));
  EXPECT_EQ(added.kind, Kind::kDone);
  EXPECT_EQ(added.line, 3u);
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"Фразы", "ПРИВЕТ^Здравствуй!;Хай;", "ПОКА^До встречи.;",
                                            "КАК ДЕЛА^Хорошо.;Отлично.;"}));
  EXPECT_EQ(engine.learnedCount(), 3);
}

TEST_F(BaseEditTest, TheSayCommandAnswersFromTheChangedBase) {
  // The key index has seen Words.Dat before the changes.
  random.script({0});
  ASSERT_EQ(engine.say(cp("привет"))->reply, cp("Здравствуй!"));
  const std::size_t builds = engine.readBase().wordsIndex.builds();
  const struct {
    const char* name;
    LineChange change;
    const char* input;
    const char* reply;
  } cases[] = {
      {"a reply edited",
       {kWordsDat, 1, "ПРИВЕТ^Здравствуй!;Хай;", "ПРИВЕТ^Добрый день.;"},
       "ну привет",
       "Добрый день."},
      {"a key changed",
       {kWordsDat, 1, "ПРИВЕТ^Добрый день.;", "ЗДРАВСТВУЙ^Добрый день.;"},
       "здравствуй",
       "Добрый день."},
      {"a key line removed", {kWordsDat, 2, "ПОКА^До встречи.;", std::nullopt}, "пока", "Ну и?"},
  };
  for (const auto& c : cases) {
    LineChange change = c.change;
    change.seen = cp(change.seen);
    if (change.replacement) change.replacement = cp(*change.replacement);
    ASSERT_EQ(engine.changeLine(change).kind, Kind::kDone) << c.name;
    random.script({0});
    EXPECT_EQ(engine.say(cp(c.input))->reply, cp(c.reply)) << c.name;
    // The index followed the change: not built again from every line.
    EXPECT_EQ(engine.readBase().wordsIndex.builds(), builds) << c.name;
  }
}

}  // namespace
}  // namespace sobesednik
