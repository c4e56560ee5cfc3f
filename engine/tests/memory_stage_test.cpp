/*
 * Tests the memory stage. A question, meaning input ending in '?' but not "?!", draws its reply
 * from W1.Dat; anything else draws from W2.Dat. The raw input is then filed in W1.Dat when the
 * previous reply holds a '?' anywhere, otherwise in W2.Dat. A first command, with an empty
 * previous reply, files nothing and ends the pipeline unless the input is already known. Cases
 * check the outcome, LastReply, both files and that the scripted draw was used.
 */
#include "memory_stage.h"

#include <gtest/gtest.h>

#include "base_file_error.h"
#include "stage_fixture.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;
using testing::StageTest;

struct Case {
  const char* name;
  const char* input;      // as typed
  const char* prevReply;  // the reply of the last command
  std::vector<std::string> w1;
  std::vector<std::string> w2;
  std::size_t draw;
  StageOutcome outcome;
  const char* reply;
  std::vector<std::string> w1After;
  std::vector<std::string> w2After;
};

TEST_F(StageTest, MemoryStageOutcomes) {
  const Case cases[] = {
      {"question answered from W1, filed in W2",
       "как дела?",
       "Привет.",
       {"Норм.", "Хорошо."},
       {"Ну."},
       1,
       StageOutcome::kPassesOn,
       "Хорошо.",
       {"Норм.", "Хорошо."},
       {"Ну.", "как дела?"}},
      {"statement answered from W2",
       "как дела",
       "Привет.",
       {"Норм."},
       {"Ну.", "Ага."},
       0,
       StageOutcome::kPassesOn,
       "Ну.",
       {"Норм."},
       {"Ну.", "Ага.", "как дела"}},
      {"?! is no question",
       "как дела?!",
       "Привет.",
       {"Норм."},
       {"Ну."},
       0,
       StageOutcome::kPassesOn,
       "Ну.",
       {"Норм."},
       {"Ну.", "как дела?!"}},
      {"known phrase: nothing filed, learning follows",
       "Привет.",
       "Ну ладно.",
       {"x"},
       {"Ну.", "Привет."},
       0,
       StageOutcome::kPassesOn,
       "Ну.",
       {"x"},
       {"Ну.", "Привет."}},
      {"known question in W1, not filed though the target is W2",
       "Кто ты?",
       "Ну ладно.",
       {"x", "Кто ты?"},
       {"y"},
       1,
       StageOutcome::kPassesOn,
       "Кто ты?",
       {"x", "Кто ты?"},
       {"y"}},
      {"lower-case input never equals its Phrase",
       "привет",
       "Ну ладно.",
       {"x"},
       {"Ну.", "привет"},
       1,
       StageOutcome::kPassesOn,
       "привет",
       {"x"},
       {"Ну.", "привет", "привет"}},
      {"line 0 is not checked: filed",
       "Привет.",
       "Ну ладно.",
       {"x"},
       {"Привет."},
       0,
       StageOutcome::kPassesOn,
       "Привет.",
       {"x"},
       {"Привет.", "Привет."}},
      {"first command: nothing filed, pipeline ends",
       "привет",
       "",
       {"x"},
       {"Ну."},
       0,
       StageOutcome::kEndsPipeline,
       "Ну.",
       {"x"},
       {"Ну."}},
      {"known phrase with empty PrevReply goes on",
       "Ну.",
       "",
       {"x"},
       {"a", "Ну."},
       0,
       StageOutcome::kPassesOn,
       "a",
       {"x"},
       {"a", "Ну."}},
      {"? at the end of PrevReply: W1",
       "да",
       "Правда?",
       {"x"},
       {"y"},
       0,
       StageOutcome::kPassesOn,
       "y",
       {"x", "да"},
       {"y"}},
      {"lone ? PrevReply: W1",
       "да",
       "?",
       {"x"},
       {"y"},
       0,
       StageOutcome::kPassesOn,
       "y",
       {"x", "да"},
       {"y"}},
      {"? in the middle of PrevReply: W1",
       "да",
       "А? Ну ладно.",
       {"x"},
       {"y"},
       0,
       StageOutcome::kPassesOn,
       "y",
       {"x", "да"},
       {"y"}},
      {"raw input filed as typed",
       " ну, ",
       "Ну ладно.",
       {"x"},
       {"y"},
       0,
       StageOutcome::kPassesOn,
       "y",
       {"x"},
       {"y", " ну, "}},
      {"empty reply file: empty reply",
       "как дела?",
       "Ну.",
       {},
       {"y"},
       0,
       StageOutcome::kPassesOn,
       "",
       {},
       {"y", "как дела?"}},
  };
  for (const Case& c : cases) {
    writeBase("W1.Dat", c.w1);
    writeBase("W2.Dat", c.w2);
    previousReply(c.prevReply);
    typeInput(c.input);
    random.script({c.draw});
    auto context = this->context();
    EXPECT_EQ(memoryStage(context), c.outcome) << c.name;
    EXPECT_EQ(state.LastReply, cp(c.reply)) << c.name;
    EXPECT_EQ(readBase("W1.Dat"), cpLines(c.w1After)) << c.name;
    EXPECT_EQ(readBase("W2.Dat"), cpLines(c.w2After)) << c.name;
    // Every case must use up its scripted draw.
    EXPECT_EQ(random.left(), 0u) << c.name;
  }
}

// The draw bound is the full line count, 3, so draw 2 picks the last line «c».
TEST_F(StageTest, MemoryStageDrawsOverEveryLine) {
  writeBase("W2.Dat", {"a", "b", "c"});
  previousReply("");
  typeInput("привет");
  random.script({2});
  auto context = this->context();
  memoryStage(context);
  EXPECT_EQ(random.requests, std::vector<std::size_t>{3});
  EXPECT_EQ(state.LastReply, "c");
}

// The reply file is read before filing. When W2.Dat is both the reply file and missing, LastReply
// stays "old". When W1.Dat gives the reply and W2.Dat only fails as the target, «Да.» is already
// set.
TEST_F(StageTest, MemoryStageFailures) {
  struct FailureCase {
    const char* name;
    bool w1;  // W1.Dat exists
    bool w2;  // W2.Dat exists
    bool w2ReadOnly;
    const char* input;
    const char* error;
    const char* lastReply;
  } cases[] = {
      {"reply file missing", true, false, false, "привет", "Cannot open file Base\\W2.Dat", "old"},
      {"target file missing", true, false, false, "как дела?", "Cannot open file Base\\W2.Dat",
       "Да."},
      {"target file read-only", true, true, true, "как дела?", "Cannot create file Base\\W2.Dat",
       "Да."},
  };
  for (const FailureCase& c : cases) {
    // Both files are removed so that each case starts only from its own flags.
    removeBase("W1.Dat");
    removeBase("W2.Dat");
    if (c.w1) writeBase("W1.Dat", {"Да."});
    if (c.w2) writeBase("W2.Dat", {"Ну."});
    if (c.w2ReadOnly) makeReadOnly("W2.Dat");
    previousReply("Ну ладно.");
    typeInput(c.input);
    state.LastReply = "old";
    random.script({0});
    auto context = this->context();
    testing::expectBaseFileError([&] { memoryStage(context); }, c.error, c.name);
    EXPECT_EQ(state.LastReply, cp(c.lastReply)) << c.name;
    // A failed filing must leave the existing W2.Dat with just its one line.
    if (c.w2) {
      EXPECT_EQ(readBase("W2.Dat"), cpLines({"Ну."})) << c.name << ": nothing stored";
    }
  }
}

}  // namespace
}  // namespace sobesednik
