// The repeat stage and the rudeness stage: each chooses a random line of its
// file (Povtor.Dat, X.Dat) when its condition holds and passes on, without
// opening the file, when it does not.
#include <gtest/gtest.h>

#include "base_file_error.h"
#include "repeat_stage.h"
#include "rudeness_stage.h"
#include "stage_fixture.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::expectBaseFileError;
using testing::StageTest;

// A stage with an input and a previous phrase for which it chooses.
struct ChoosingStage {
  const char* name;
  Stage stage;
  const char* file;
  const char* input;
  const char* prevPhrase;
};

const ChoosingStage kChoosing[] = {
    {"repeat", repeatStage, "Povtor.Dat", "привет", "Привет."},
    {"rudeness", rudenessStage, "X.Dat", "ты дура", ""},
};

class ChoosingStageTest : public StageTest {
 protected:
  StageOutcome run(const ChoosingStage& s) {
    typeInput(s.input);
    values.PrevPhrase = cp(s.prevPhrase);
    auto context = this->context();
    return s.stage(context);
  }
};

TEST_F(ChoosingStageTest, PicksAnyLineOfItsFile) {
  for (const ChoosingStage& s : kChoosing) {
    writeBase(s.file, {"Опять?", "Фу.", "Уже слышал."});
    for (std::size_t draw : {0u, 1u, 2u}) {
      random.script({draw});
      random.requests.clear();
      EXPECT_EQ(run(s), StageOutcome::kEndsPipeline) << s.name << ", draw " << draw;
      EXPECT_EQ(state.LastReply, readBase(s.file)[draw]) << s.name << ", draw " << draw;
      EXPECT_EQ(random.requests, std::vector<std::size_t>{3}) << s.name << ", draw " << draw;
    }
  }
}

TEST_F(ChoosingStageTest, EmptyFileGivesTheEmptyReply) {
  for (const ChoosingStage& s : kChoosing) {
    writeBase(s.file, {});
    state.LastReply = "old";
    random.script({0});
    random.requests.clear();
    EXPECT_EQ(run(s), StageOutcome::kEndsPipeline) << s.name;
    EXPECT_EQ(state.LastReply, "") << s.name;
    EXPECT_EQ(random.requests, std::vector<std::size_t>{0}) << s.name;
  }
}

TEST_F(ChoosingStageTest, MissingFileFailsBeforeChoosing) {
  for (const ChoosingStage& s : kChoosing) {
    state.LastReply = "kept";
    expectBaseFileError([&] { run(s); }, BaseFileError::Kind::kCannotOpen,
                        std::string("Cannot open file Base\\") + s.file, s.name);
    EXPECT_EQ(state.LastReply, "kept") << s.name;
  }
  EXPECT_TRUE(random.requests.empty());
}

// Povtor.Dat and X.Dat are missing: a stage that passes on never opens them.
TEST_F(StageTest, RepeatAndRudenessPassOnWithoutReadingAFile) {
  const struct {
    const char* name;
    Stage stage;
    const char* input;
    const char* prevPhrase;
  } cases[] = {
      {"repeat: other text", repeatStage, "пока", "Привет."},
      {"repeat: case differs", repeatStage, "привет", "привет."},
      {"repeat: length differs", repeatStage, "привет", "Привет. "},
      {"repeat: no line before the last", repeatStage, "привет", ""},
      {"rudeness: polite phrase", rudenessStage, "иди на хер", ""},
  };
  for (const auto& c : cases) {
    typeInput(c.input);
    values.PrevPhrase = cp(c.prevPhrase);
    state.LastReply = "kept";
    auto context = this->context();
    EXPECT_EQ(c.stage(context), StageOutcome::kPassesOn) << c.name;
    EXPECT_EQ(state.LastReply, "kept") << c.name;
  }
  EXPECT_TRUE(random.requests.empty());
}

}  // namespace
}  // namespace sobesednik
