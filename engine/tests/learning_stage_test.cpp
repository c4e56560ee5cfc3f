/*
 * Tests the learning stage. The upper-cased input becomes a key, and when no line after the header
 * has it, a "KEY^" line is appended. The first such line whose key matches the previous reply then
 * gets the input, capitalised and ended with ".;", as a new reply and is moved to the end. Tests
 * compare the decoded lines of Words.Dat after each case, count loads and saves through a fresh
 * BaseLists per call, and check that failed opens and saves raise the base-file error.
 */
#include "learning_stage.h"

#include <gtest/gtest.h>

#include <optional>

#include "base_file.h"
#include "base_file_error.h"
#include "counting_env.h"
#include "stage_fixture.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;
using testing::StageTest;

struct Case {
  const char* name;
  std::vector<std::string> words;  // Words.Dat before
  const char* prevReply;
  const char* input;
  std::vector<std::string> after;  // Words.Dat after
};

// First case traced: «НОРМАЛЬНО» is in no line, so «НОРМАЛЬНО^» is appended. The line keyed «КАК
// ДЕЛА?», the previous reply's key, gets «Нормально.;» and moves to the very end. In «old line
// without final ;» the new reply is joined straight onto «Ага».
TEST_F(StageTest, LearningStageOutcomes) {
  const Case cases[] = {
      {"new key, reply attached, line moves to the end",
       {"H", "КАК ДЕЛА?^Хорошо.;", "ПОКА^Пока.;"},
       "Как дела?",
       "нормально",
       {"H", "ПОКА^Пока.;", "НОРМАЛЬНО^", "КАК ДЕЛА?^Хорошо.;Нормально.;"}},
      {"known key: nothing written",
       {"H", "НОРМАЛЬНО^", "КАК ДЕЛА?^Хорошо.;"},
       "Как дела?",
       "нормально",
       {"H", "НОРМАЛЬНО^", "КАК ДЕЛА?^Хорошо.;"}},
      {"PrevReplyKey empty: only the key", {"H", "А^Б;"}, "", "привет", {"H", "А^Б;", "ПРИВЕТ^"}},
      {"no line has PrevReplyKey", {"H", "ПРИВЕТ^А;"}, "Привет!", "ну", {"H", "ПРИВЕТ^А;", "НУ^"}},
      {"user says back the reply: new line extended, stays last",
       {"H"},
       "Ура",
       "ура",
       {"H", "УРА^Ура.;"}},
      {"two lines with the key: the first is extended",
       {"H", "ДА^1;", "ДА^2;", "Я^3;"},
       "Да",
       "ок",
       {"H", "ДА^2;", "Я^3;", "ОК^", "ДА^1;Ок.;"}},
      {"header line never matched", {"ДА^"}, "Да", "ок", {"ДА^", "ОК^"}},
      {"old line without final ;",
       {"H", "ДА^Ага"},
       "Да",
       "ладно",
       {"H", "ЛАДНО^", "ДА^АгаЛадно.;"}},
      {"caret in the input: key reads back shorter", {"H"}, "", "а^б", {"H", "А^Б^"}},
      {"caret first in the input", {"H"}, "", "^да", {"H", "^ДА^"}},
      {"empty file: the first key becomes line 0", {}, "", "привет", {"ПРИВЕТ^"}},
      {"key only in line 0 is written again", {"ПРИВЕТ^"}, "", "привет", {"ПРИВЕТ^", "ПРИВЕТ^"}},
      {"line without caret has no key: the input's key is new",
       {"H", "ПРИВЕТ"},
       "Ну",
       "привет",
       {"H", "ПРИВЕТ", "ПРИВЕТ^"}},
      {"line without caret is never extended", {"H", "НУ"}, "Ну", "да", {"H", "НУ", "ДА^"}},
      {"empty line never equals a key", {"H", ""}, "", "да", {"H", "", "ДА^"}},
      {"Phrase with ; and ^ unescaped", {"H", "ДА^"}, "Да", "а;б^в", {"H", "А;Б^В^", "ДА^А;б^в.;"}},
  };
  // Every case is expected to end the pipeline, whether or not anything was written.
  for (const Case& c : cases) {
    writeBase("Words.Dat", c.words);
    previousReply(c.prevReply);
    typeInput(c.input);
    auto context = this->context();
    EXPECT_EQ(learningStage(context), StageOutcome::kEndsPipeline) << c.name;
    EXPECT_EQ(readBase("Words.Dat"), cpLines(c.after)) << c.name;
  }
}

// The raw bytes are compared, not the decoded lines: any save would show up, since a save writes
// RTF, as the next test checks.
TEST_F(StageTest, LearningStageWritesNothingForAKnownKey) {
  writeBase("Words.Dat", {"H", "ПРИВЕТ^Да.;"});
  const std::string before = rawBase("Words.Dat");
  previousReply("Да.");
  typeInput("привет");
  auto context = this->context();
  learningStage(context);
  EXPECT_EQ(rawBase("Words.Dat"), before) << "still the plain text it was";
}

TEST_F(StageTest, LearningStageSavesRtf) {
  writeBase("Words.Dat", {"H"});
  previousReply("");
  typeInput("привет");
  auto context = this->context();
  learningStage(context);
  EXPECT_TRUE(rawBase("Words.Dat").starts_with("{\\rtf"));
}

// countedContext hands the stage lists that are new on each call.
class LearningLoadsAndSaves : public StageTest {
 protected:
  // A context whose lists are new, so that no load is skipped.
  StageContext countedContext() {
    fresh.emplace();
    return {values, state, folder(), *fresh, random, result};
  }
  // This is kept as a member because the returned context refers to *fresh. emplace replaces the
  // previous lists, so each call starts empty.
  std::optional<BaseLists> fresh;
};

// Each write costs one more load and one more save: a found key gives 1 and 0, appending a key
// gives 2 and 1, and appending plus extending a line gives 3 and 2.
TEST_F(LearningLoadsAndSaves, PerCase) {
  struct CountCase {
    const char* name;
    const char* prevReply;
    const char* input;
    int loads;
    int saves;
  } cases[] = {
      {"key found", "Как дела?", "нормально", 1, 0},
      {"new key, PrevReplyKey empty", "", "привет", 2, 1},
      {"new key, no line has PrevReplyKey", "Что?", "пока", 2, 1},
      {"new key, line extended", "Как дела?", "хорошо", 3, 2},
  };
  for (const CountCase& c : cases) {
    writeBase("Words.Dat", {"H", "КАК ДЕЛА?^Хорошо.;", "НОРМАЛЬНО^"});
    previousReply(c.prevReply);
    typeInput(c.input);
    // The counting IO outlives the cases, so its counters are zeroed each time.
    io().loads = io().saves = 0;
    auto context = countedContext();
    learningStage(context);
    EXPECT_EQ(io().loads, c.loads) << c.name;
    EXPECT_EQ(io().saves, c.saves) << c.name;
  }
}

// failingSave = 2 makes the second save fail. The appended «НОРМАЛЬНО^» from the first save stays
// on disk, while the «КАК ДЕЛА?» line is neither extended nor moved.
TEST_F(LearningLoadsAndSaves, FailedSecondSaveKeepsTheFirst) {
  writeBase("Words.Dat", {"H", "КАК ДЕЛА?^Хорошо.;", "ПОКА^"});
  previousReply("Как дела?");
  typeInput("нормально");
  io().failingSave = 2;
  auto context = countedContext();
  testing::expectBaseFileError([&] { learningStage(context); },
                               "Cannot create file Base\\Words.Dat");
  EXPECT_EQ(readBase("Words.Dat"), cpLines({"H", "КАК ДЕЛА?^Хорошо.;", "ПОКА^", "НОРМАЛЬНО^"}));
}

// The same context serves both halves: first the file is missing, then a read-only file gives the
// create error and its bytes stay unchanged.
TEST_F(StageTest, LearningStageFailures) {
  previousReply("Как дела?");
  typeInput("нормально");
  auto context = this->context();
  testing::expectBaseFileError([&] { learningStage(context); }, "Cannot open file Base\\Words.Dat");

  writeBase("Words.Dat", {"H", "КАК ДЕЛА?^Хорошо.;"});
  makeReadOnly("Words.Dat");
  const std::string before = rawBase("Words.Dat");
  testing::expectBaseFileError([&] { learningStage(context); },
                               "Cannot create file Base\\Words.Dat");
  EXPECT_EQ(rawBase("Words.Dat"), before);
}

}  // namespace
}  // namespace sobesednik
