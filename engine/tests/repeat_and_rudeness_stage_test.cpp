#include <gtest/gtest.h>

#include "base_file_error.h"
#include "repeat_stage.h"
#include "rudeness_stage.h"
#include "stage_fixture.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::StageTest;

class RepeatStageTest : public StageTest {};

TEST_F(RepeatStageTest, RepeatPicksAnyLineOfPovtor) {
  writeBase("Povtor.Dat", {"Опять?", "Ты повторяешься.", "Уже слышал."});
  for (std::size_t draw : {0u, 1u, 2u}) {
    typeInput("привет");
    values.PrevPhrase = cp("Привет.");
    random.script({draw});
    random.requests.clear();
    auto context = this->context();
    EXPECT_EQ(repeatStage(context), StageOutcome::kEndsPipeline) << "draw " << draw;
    EXPECT_EQ(state.LastReply, readBase("Povtor.Dat")[draw]) << "draw " << draw;
    EXPECT_EQ(random.requests, std::vector<std::size_t>{3}) << "draw " << draw;
  }
}

TEST_F(RepeatStageTest, EmptyPovtorGivesTheEmptyReply) {
  writeBase("Povtor.Dat", {});
  typeInput("привет");
  values.PrevPhrase = cp("Привет.");
  state.LastReply = "old";
  random.script({0});
  auto context = this->context();
  EXPECT_EQ(repeatStage(context), StageOutcome::kEndsPipeline);
  EXPECT_EQ(state.LastReply, "");
  EXPECT_EQ(random.requests, std::vector<std::size_t>{0});
}

TEST_F(RepeatStageTest, DifferentPhrasePassesOnWithoutReadingAFile) {
  struct Case {
    const char* name;
    const char* input;
    const char* prevPhrase;
  } cases[] = {
      {"other text", "пока", "Привет."},
      {"case differs", "привет", "привет."},
      {"length differs", "привет", "Привет. "},
      {"no line before the last", "привет", ""},
  };
  // Povtor.Dat is missing: a stage that passes on never opens it.
  for (const Case& c : cases) {
    typeInput(c.input);
    values.PrevPhrase = cp(c.prevPhrase);
    state.LastReply = "kept";
    auto context = this->context();
    EXPECT_EQ(repeatStage(context), StageOutcome::kPassesOn) << c.name;
    EXPECT_EQ(state.LastReply, "kept") << c.name;
  }
  EXPECT_TRUE(random.requests.empty());
}

TEST_F(RepeatStageTest, MissingPovtorFailsBeforeChoosing) {
  typeInput("привет");
  values.PrevPhrase = cp("Привет.");
  state.LastReply = "kept";
  auto context = this->context();
  try {
    repeatStage(context);
    FAIL() << "no error";
  } catch (const BaseFileError& e) {
    EXPECT_STREQ(e.what(), "Cannot open file Base\\Povtor.Dat");
  }
  EXPECT_EQ(state.LastReply, "kept");
}

class RudenessStageTest : public StageTest {};

TEST_F(RudenessStageTest, RudePhrasePicksALineOfX) {
  writeBase("X.Dat", {"Не груби.", "Фу."});
  typeInput("ты дура");
  random.script({1});
  auto context = this->context();
  EXPECT_EQ(rudenessStage(context), StageOutcome::kEndsPipeline);
  EXPECT_EQ(state.LastReply, cp("Фу."));
  EXPECT_EQ(random.requests, std::vector<std::size_t>{2});
}

TEST_F(RudenessStageTest, EmptyXGivesTheEmptyReply) {
  writeBase("X.Dat", {});
  typeInput("хер там");
  random.script({0});
  auto context = this->context();
  EXPECT_EQ(rudenessStage(context), StageOutcome::kEndsPipeline);
  EXPECT_EQ(state.LastReply, "");
}

TEST_F(RudenessStageTest, PolitePhrasePassesOnWithoutReadingX) {
  typeInput("иди на хер");  // X.Dat is missing
  state.LastReply = "kept";
  auto context = this->context();
  EXPECT_EQ(rudenessStage(context), StageOutcome::kPassesOn);
  EXPECT_EQ(state.LastReply, "kept");
}

TEST_F(RudenessStageTest, MissingXFailsForARudePhraseOnly) {
  typeInput("урод");
  auto context = this->context();
  try {
    rudenessStage(context);
    FAIL() << "no error";
  } catch (const BaseFileError& e) {
    EXPECT_STREQ(e.what(), "Cannot open file Base\\X.Dat");
  }
}

}  // namespace
}  // namespace sobesednik
